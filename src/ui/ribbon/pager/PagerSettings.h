#pragma once
// The small settings objects of the ribbon pager: the tab row's geometry (and the process-wide
// glass-tabs switch it fronts), the tab scroller's range, the caption band and the hint texts of
// the pager's own buttons. Each notifies its pager through OnChange.

#include "platform/classes/Persistent.h"
#include "platform/forms/Control.h"

#include <string>

class TZADTabSettings : public plat::TPersistent {
public:
    std::string ClassName() const override { return "TZADTabSettings"; }
    // Margins, height, start and end margin through their writers; Spacing is left as it is.
    void Assign(const plat::TPersistent* Source) override;

    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int V) { Write(FLeftMargin, V); }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int V) { Write(FRightMargin, V); }
    int Height() const { return FHeight; }
    void SetHeight(int V) { Write(FHeight, V); }
    int StartMargin() const { return FStartMargin; }
    void SetStartMargin(int V) { Write(FStartMargin, V); }
    int EndMargin() const { return FEndMargin; }
    void SetEndMargin(int V) { Write(FEndMargin, V); }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int V) { Write(FSpacing, V); }
    // The smallest spacing and margin the tab fitting may reach.
    int MinSpacing() const { return FMinSpacing; }
    int MinMargin() const { return FMinMargin; }
    // One value for every pager of the process.
    bool Glass() const;
    void SetGlass(bool Value);

    plat::TNotifyEvent OnChange;
    plat::TNotifyEvent OnGlassChange;

private:
    void Write(int& Field, int Value);

    int FLeftMargin = 4;
    int FRightMargin = 4;
    int FHeight = 26;
    int FStartMargin = 60;
    int FEndMargin = 0;
    int FSpacing = 4;
    int FMinSpacing = 3;
    int FMinMargin = 3;
};

// The range and position of a scroll: the writers never clamp the position, and a maximum below
// the minimum (or a minimum above the maximum) is ignored.
class TZADTabScroller {
public:
    int Min() const { return FMin; }
    void SetMin(int V);
    int Max() const { return FMax; }
    void SetMax(int V);
    int Position() const { return FPosition; }
    void SetPosition(int V) { FPosition = V; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool V) { FVisible = V; }
    bool CanGoBack() const { return FMin < FPosition; }
    bool CanGoForward() const { return FPosition < FMax; }

private:
    int FMin = 0;
    int FMax = 0;
    int FPosition = 0;
    bool FVisible = false;
};

// The pager's caption band. Height notifies on every write, also an unchanged one.
class TDizPageCaption : public plat::TPersistent {
public:
    TDizPageCaption();
    std::string ClassName() const override { return "TDizPageCaption"; }
    // Caption and Height silently, then Visible, Indent and MinWidth through their writers.
    void Assign(const plat::TPersistent* Source) override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool V) { Write(FVisible, V); }
    int Height() const { return FHeight; }
    void SetHeight(int V);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& V) { Write(FCaption, V); }
    const std::string& WideCaption() const { return FWideCaption; }
    void SetWideCaption(const std::string& V) { Write(FWideCaption, V); }
    int Indent() const { return FIndent; }
    void SetIndent(int V) { Write(FIndent, V); }
    // Kept by the pager: the room its caption buttons take; no notification.
    int RightIndent() const { return FRightIndent; }
    void SetRightIndent(int V) { FRightIndent = V; }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int V) { Write(FMinWidth, V); }

    plat::TNotifyEvent OnChange;

private:
    template <typename T> void Write(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }
    void Changed();

    bool FVisible = true;
    int FHeight = 26;
    std::string FCaption;
    int FIndent = 100;
    int FRightIndent = 0;
    std::string FWideCaption;
    int FMinWidth = 100;
};

// Hint texts of the pager's help button and of the three buttons of a maximized MDI child.
class TPagerHints : public plat::TPersistent {
public:
    std::string ClassName() const override { return "TPagerHints"; }
    // The four texts from another hints object, without notifying; any other source is ignored.
    void Assign(const plat::TPersistent* Source) override;

    const std::string& HelpBtnHint() const { return FHelpBtnHint; }
    void SetHelpBtnHint(const std::string& V) { Write(FHelpBtnHint, V); }
    const std::string& MDICloseBtnHint() const { return FMDICloseBtnHint; }
    void SetMDICloseBtnHint(const std::string& V) { Write(FMDICloseBtnHint, V); }
    const std::string& MDIMaximizeBtnHint() const { return FMDIMaximizeBtnHint; }
    void SetMDIMaximizeBtnHint(const std::string& V) { Write(FMDIMaximizeBtnHint, V); }
    const std::string& MDIMinimizeBtnHint() const { return FMDIMinimizeBtnHint; }
    void SetMDIMinimizeBtnHint(const std::string& V) { Write(FMDIMinimizeBtnHint, V); }

    plat::TNotifyEvent OnChange;

private:
    void Write(std::string& Field, const std::string& Value);

    std::string FHelpBtnHint = "Help";
    std::string FMDICloseBtnHint = "Close";
    std::string FMDIMaximizeBtnHint = "Maximize";
    std::string FMDIMinimizeBtnHint = "Minimize";
};
