#pragma once
// One panel of the Office-style status bar: what it shows (Style), its width and alignment, its
// appearance (light or dark, button or not) and the settings of the timed, image and progress
// styles. Writers that change what is shown repaint the bar through the panel collection.

#include "ui/controls/ProgressStyle.h"
#include "ui/controls/StatusBarTypes.h"
#include "ui/foundation/HTMLRender.h"

#include "platform/canvas/Types.h"
#include "platform/classes/StringList.h"
#include "platform/forms/StdCtrls.h"

#include <memory>
#include <string>

namespace plat {
class TCustomImageList;
}
class TDizHintInfo;
class TDizOfficeStatusPanels;
class TDizOfficeStatusBar;

class TDizOfficeStatusPanel : public plat::TObject {
public:
    // Made by the collection (TDizOfficeStatusPanels::Add).
    explicit TDizOfficeStatusPanel(TDizOfficeStatusPanels* Collection);
    ~TDizOfficeStatusPanel() override;

    // Text, Width, Alignment, Style, DateFormat, TimeFormat, Progress, OfficeHint,
    // AppearanceStyle, AutoSize, MinWidth and VAlignment, through their writers.
    void Assign(const TDizOfficeStatusPanel& Source);

    TDizOfficeStatusPanels* Collection() const { return FCollection; }
    int Index() const;
    // The panel's rectangle in the bar's client area (the bar's hit-test geometry).
    plat::TRect Rect() const;
    // Progress.Position + 1 while below Max.
    void StepIt();
    // Text, or the class name when the text is empty.
    std::string GetDisplayName() const;

    // The image numbers of a psImageList panel. Reading past the end gives -1; writing past the
    // end first fills the gap with -1.
    int ImageIndexes(int Index) const;
    void SetImageIndexes(int Index, int Value);
    void ClearImageIndexes();
    int ImageCount() const { return FImageIndexes.Count(); }

    void ParentBiDiModeChanged();
    bool UseRightToLeftReading() const;
    bool UseRightToLeftAlignment() const;

    plat::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(plat::TAlignment Value);
    bool Animated() const { return FAnimated; }
    void SetAnimated(bool Value);
    plat::TCustomImageList* AnimationImages() const { return FAnimationImages; }
    void SetAnimationImages(plat::TCustomImageList* Value);
    // Timer ticks between frames, minus one; negative values are ignored.
    int AnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(int Value);
    TPanelAppearanceStyle AppearanceStyle() const { return FAppearanceStyle; }
    void SetAppearanceStyle(TPanelAppearanceStyle Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool Button() const { return FButton; }
    void SetButton(bool Value);
    const std::string& DateFormat() const { return FDateFormat; }
    void SetDateFormat(const std::string& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int HTMLOffsetX() const { return FHTMLOffsetX; }
    void SetHTMLOffsetX(int Value);
    int HTMLOffsetY() const { return FHTMLOffsetY; }
    void SetHTMLOffsetY(int Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { FMinWidth = Value; }
    TDizHintInfo& OfficeHint() { return *FOfficeHint; }
    void SetOfficeHint(const TDizHintInfo& Value);
    TProgressStyle& Progress() { return *FProgressStyle; }
    const TProgressStyle& Progress() const { return *FProgressStyle; }
    void SetProgress(const TProgressStyle& Value);
    TDizOfficeStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TDizOfficeStatusPanelStyle Value);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    const std::string& TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const std::string& Value);
    TVerticalPanelAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVerticalPanelAlignment Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);

    // Whether a stored form keeps Text: not for the styles whose text the timer writes.
    bool StoresText() const;

    // For the bar: the current animation frame, and a repaint of this panel's rectangle only.
    int AnimIndex() const { return FAnimIndex; }
    void SetAnimIndex(int Value) { FAnimIndex = Value; }
    void InvalidateRect();

private:
    TDizOfficeStatusBar* StatusBar() const;
    // Repaints the bar through the collection's change hook.
    void Changed();

    TDizOfficeStatusPanels* FCollection;
    std::string FText;
    int FWidth = 50;
    plat::TAlignment FAlignment = plat::TAlignment::taLeftJustify;
    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
    bool FParentBiDiMode = true;
    TDizOfficeStatusPanelStyle FStyle = TDizOfficeStatusPanelStyle::psHTML;
    std::string FTimeFormat;
    std::string FDateFormat;
    int FAnimIndex = 0;
    std::unique_ptr<TProgressStyle> FProgressStyle;
    int FHTMLOffsetY = 1;
    int FHTMLOffsetX = 1;
    int FImageIndex = -1;
    plat::TStringList FImageIndexes;
    plat::TCustomImageList* FAnimationImages = nullptr;
    int FAnimationDelay = 0;
    bool FAnimated = false;
    bool FEnabled = true;
    TPanelAppearanceStyle FAppearanceStyle = TPanelAppearanceStyle::psLight;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    bool FButton = false;
    bool FAutoSize = false;
    int FMinWidth = 20;
    TVerticalPanelAlignment FVAlignment = TVerticalPanelAlignment::vpaCenter;
};
