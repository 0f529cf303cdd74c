#pragma once
// Standard controls of the class library on Qt widgets.

#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"
#include "platform/forms/OwnerDraw.h"

#include <string>
#include <vector>

class QAbstractScrollArea;

namespace plat {

class FixedItemDelegate;

// Setting Checked from code fires OnClick, as a user's click does.
class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);

protected:
    void CaptionChanged() override;

private:
    bool FChecked = false;
};

// Setting Checked from code fires OnClick when it changes to checked; siblings with the same parent
// uncheck themselves.
class TRadioButton : public TControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const;
    void SetChecked(bool value);

protected:
    void CaptionChanged() override;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// epEndEllipsis: a caption wider than the label is cut at its end with "…" (again whenever the
// font or the width changes); Caption keeps the whole text. epWordEllipsis cuts it after the last
// whole word that fits (a single word too wide is cut within). While the caption is cut, a label
// without a hint of its own shows the whole caption as its tool tip.
enum class TEllipsisPosition { epNone, epEndEllipsis, epWordEllipsis };

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    void SetAlignment(TAlignment value);
    void SetWordWrap(bool value);
    TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(TEllipsisPosition value);
    // The text the label shows now (the caption, or its shortened form).
    std::string ShownCaption() const;
    // The control that the caption's '&' key focuses.
    void SetFocusControl(TControl* control);
    // While set, the label takes the size of its text whenever the caption changes (off here,
    // since most forms give their labels fixed bounds).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

protected:
    void CaptionChanged() override;

private:
    bool FAutoSize = false;
    TEllipsisPosition FEllipsisPosition = TEllipsisPosition::epNone;
};

// OnChange fires for every change of the text, also when code sets it.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);
    std::string Text() const;
    void SetText(const std::string& value);
    void SetReadOnly(bool value);
    void SetMaxLength(int value);
    // Shown in place of each typed character; '\0' shows the text.
    void SetPasswordChar(char value);
    TNotifyEvent OnChange;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// For the platform layer: the scroll bars a text control shows all the time.
void ApplyScrollStyle(QAbstractScrollArea* area, TScrollStyle value);

class TMemo : public TControl {
public:
    explicit TMemo(TComponent* AOwner);
    std::string Text() const;
    void SetText(const std::string& value);
    int LineCount() const;
    std::string Line(int index) const;
    void AddLine(const std::string& line);
    void Clear();
    void SetReadOnly(bool value);
    bool ReadOnly() const;
    // Long lines break at the control's width.
    void SetWordWrap(bool value);
    bool WordWrap() const;
    // The scroll bars shown all the time.
    void SetScrollBars(TScrollStyle value);
};

// csOwnerDrawFixed: a drop-down list whose items (and the closed box's face) are painted through
// OnDrawItem, each of ItemHeight pixels.
enum class TComboBoxStyle { csDropDown, csDropDownList, csOwnerDrawFixed };

// OnChange fires when the user picks an item, not when code sets ItemIndex.
class TComboBox : public TControl {
public:
    explicit TComboBox(TComponent* AOwner);
    void SetStyle(TComboBoxStyle style);
    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const;
    std::string Item(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    // The edit text of an editable box; a non-editable one selects the item with that text.
    void SetText(const std::string& value);
    TNotifyEvent OnChange;
    // Fires before the list opens, so that the handler can still fill it.
    TNotifyEvent OnDropDown;

    void AddItem(const std::string& item);
    void Clear();
    bool OwnerDrawn() const { return FOwnerDraw; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    // Draws while OnDrawItem runs.
    TCanvas* Canvas() { return &FCanvas; }
    TDrawItemEvent OnDrawItem;

private:
    TCanvas FCanvas;
    FixedItemDelegate* FDelegate = nullptr;
    bool FOwnerDraw = false;
    int FItemHeight = 16;
};

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);

    // A click sets the form's ModalResult to this value when it is not mrNone.
    int ModalResult = 0;
    // Enter in the form clicks the default button, Escape the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    void Click() override;

protected:
    void CaptionChanged() override;

private:
    bool FDefault = false;
    bool FCancel = false;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };

// OnChange fires whenever Position changes, also when code sets it.
class TScrollBar : public TControl {
public:
    explicit TScrollBar(TComponent* AOwner, TScrollBarKind kind = TScrollBarKind::sbHorizontal);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    void SetPageSize(int value);
    TNotifyEvent OnChange;
};

} // namespace plat
