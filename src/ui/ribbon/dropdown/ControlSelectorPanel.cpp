/*
 * Lays overflowed toolbar controls out in lines, paints up to two text buttons below them and
 * opens a submenu when the pointer enters one of these buttons. FControlList drives the layout:
 * ArrangeControls sizes the panel from it and sets the button rectangles that painting, hit
 * testing and submenu placement then read, so it has to run after a change of controls, captions
 * or shown buttons. MouseMove turns hovering into hot and down flags and calls ShowAddRemovePopup
 * or ShowOptions, which build or measure the submenu before placing it. The submenus report back
 * through their hide event, the timer and free notifications. Opening the options menu can end
 * with the panel freed, which is why alive tokens are tested after such calls.
 */
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/dropdown/ZADPopupWindow.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/toolbar/ToolBarQuickAccess.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/support/DrawTextFlags.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Gdi.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <cmath>

namespace {

// The starting width of both text buttons, and the least width UpdateButtonWidths gives them.
constexpr int kTextButtonWidth = 130;
constexpr plat::TColor kLineColor = 0x808080;

bool IsSeparator(const plat::TControl* C)
{
    // The cast of a null pointer is null, so a null control counts as no separator.
    return dynamic_cast<const TZuzAdirAdoSeparator*>(C) != nullptr;
}

// A toolbar button or a glow button by its text, a container by its caption, any other control by
// its name.
std::string ItemCaption(const plat::TControl& C)
{
    if (dynamic_cast<const TDizCustomToolBarButton*>(&C) || dynamic_cast<const TDizCustomGlowButton*>(&C))
        return C.Caption();
    if (const auto* container = dynamic_cast<const TZuzAdirAdoContainer*>(&C))
        return container->ContainerCaption();
    return C.Name();
}

// A solid triangle Depth deep, its rows 2 x Depth - 1, 2 x Depth - 3, ... 1 across, pointing down
// (or right), its box's top-left corner at (X, Y).
void FillArrow(plat::TCanvas& Canvas, int X, int Y, int Depth, bool Down, plat::TColor Colour)
{
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(Colour);
    for (int i = 0; i < Depth; ++i) {
        // Row i loses i pixels at either end: with Depth 3 the spans are 0 to 5, 1 to 4 and 2 to
        // 3, which gives rows of 5, 3 and 1.
        const int from = i, to = 2 * Depth - 1 - i;
        Canvas.FillRect(Down ? plat::Rect(X + from, Y + i, X + to, Y + i + 1)
                             : plat::Rect(X + i, Y + from, X + i + 1, Y + to));
    }
}

} // namespace

// The timer has no owner component because the unique_ptr deletes it. It starts disabled, and
// ShowOptions switches it on while a submenu is to be watched.
TControlSelectorPanel::TControlSelectorPanel(plat::TComponent* AOwner)
    : TOptionSelectorPanel(AOwner)
    , FTimer(new plat::TTimer(nullptr))
{
    FAddAndRemoveBtn.Caption = "Add or Remove Buttons";
    FAddAndRemoveBtn.Width = kTextButtonWidth;
    FOptionsBtn.Caption = "Options";
    FOptionsBtn.Width = kTextButtonWidth;
    FTimer->SetInterval(1);
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](plat::TObject*) { OptionsMenuTick(); });
}

TControlSelectorPanel::~TControlSelectorPanel()
{
    MarkDestroying();
    // The timer's handler holds a bare pointer to the panel, so it is stopped before the members
    // go.
    FTimer->SetEnabled(false);
    // The options menu belongs to someone else and may outlive the panel; without this it would
    // later notify a destroyed object.
    if (FOptionsMenu)
        FOptionsMenu->RemoveFreeNotification(this);
}

// Null when the panel's owner is not an option window, so callers test the result before using it.
TOptionSelectorWindow* TControlSelectorPanel::Window() const
{
    return dynamic_cast<TOptionSelectorWindow*>(FOwner);
}

// Moves the free notification from the old menu to the new one, so that Notification can clear
// FOptionsMenu when the menu is freed first. The options button is shown by this pointer, so the
// layout has to be renewed after a change.
void TControlSelectorPanel::SetOptionsMenu(plat::TPopupMenu* Value)
{
    if (Value == FOptionsMenu)
        return;
    if (FOptionsMenu)
        FOptionsMenu->RemoveFreeNotification(this);
    FOptionsMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TControlSelectorPanel::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    TOptionSelectorPanel::Notification(AComponent, Operation);
    if (Operation != plat::TOperation::opRemove)
        return;
    if (AComponent == FOptionsMenu)
        FOptionsMenu = nullptr;
    if (AComponent == FAddAndRemovePopup)
        FAddAndRemovePopup = nullptr;
    // The customize panel was created with this window as its owner, so both pointers are dropped
    // together. CustomizeWindowWidth tests the window pointer alone and then builds the pair
    // again.
    if (AComponent == FCustomizeOptionWindow) {
        FCustomizeOptionWindow = nullptr;
        FCustomizeOptionPanel = nullptr;
    }
}

// Acts on controls under destruction alone. One that merely moves to another parent keeps its
// entry in FControlList until RemoveControl or ClearControls takes it out.
void TControlSelectorPanel::ChildLeaving(plat::TControl* Control)
{
    // A control freed while it waits here leaves the toolbar too: the toolbar only hears of the
    // children that leave it.
    if (!Control->ComponentState().csDestroying)
        return;
    FControlList.Remove(Control);
    FSeparatorList.Remove(dynamic_cast<TZuzAdirAdoSeparator*>(Control));
    if (auto* bar = dynamic_cast<TDizCustomToolBar*>(ZuzAdirAdo()))
        bar->RemoveControlFromList(Control);
    if (FQuickAccess)
        FQuickAccess->QuickAccessControlGone(Control);
}

int TControlSelectorPanel::AddControl(plat::TControl* AControl)
{
    if (!AControl)
        return -1;
    AControl->SetParent(this);
    // A control already listed keeps its place and its old index is returned, so adding it twice
    // does not lay it out twice.
    const int index = FControlList.IndexOf(AControl);
    return index >= 0 ? index : FControlList.Add(AControl);
}

// The copy goes into two lists: FControlList places it among the other controls, FSeparatorList
// marks it as the panel's own to free. A null argument gives a separator with its default style,
// colour and size.
TZuzAdirAdoSeparator* TControlSelectorPanel::AddSeparator(TZuzAdirAdoSeparator* Separator)
{
    auto* copy = new TZuzAdirAdoSeparator(this);
    if (Separator) {
        copy->SetSeparatorStyle(Separator->SeparatorStyle());
        copy->SetLineColor(Separator->LineColor());
        copy->SetBounds(copy->Left(), copy->Top(), Separator->Width(), Separator->Height());
    }
    FSeparatorList.Add(copy);
    AddControl(copy);
    return copy;
}

// The control is detached only while the panel is still its parent, so one that has already moved
// elsewhere stays there. The layout is renewed only if the control was in the list.
void TControlSelectorPanel::RemoveControl(plat::TControl* AControl)
{
    if (AControl && AControl->Parent() == this)
        AControl->SetParent(nullptr);
    if (FControlList.Remove(AControl) >= 0)
        ArrangeControls();
}

bool TControlSelectorPanel::IsEmpty() const
{
    return FControlList.Count() == 0 && !FShowAddAndRemoveBtn && !ShowOptionsBtn();
}

void TControlSelectorPanel::WindowHidden()
{
    // Its submenu goes with it, and a hidden window shows no hot button.
    HideAddRemovePopup();
    if (FAddAndRemoveBtnHot || FAddAndRemoveBtnDown)
        SetAddRemoveState(false, false);
    // Runs backwards so that deleting an entry does not shift those still to be visited. Each copy
    // leaves both lists before it is freed, so neither is left holding a dead pointer.
    for (int i = FSeparatorList.Count() - 1; i >= 0; --i) {
        TZuzAdirAdoSeparator* copy = FSeparatorList[i];
        FSeparatorList.Delete(i);
        FControlList.Remove(copy);
        plat::Free(copy);
    }
}

void TControlSelectorPanel::ArrangeControls()
{
    // Children that are not in the list are parked just above the top edge, out of view, rather
    // than hidden, so their Visible flag is left alone.
    for (int i = 0; i < ControlCount(); ++i)
        if (plat::TControl* c = Controls(i); FControlList.IndexOf(c) < 0)
            c->SetBounds(c->Left(), -c->Height() - 2, c->Width(), c->Height());
    // The options button counts as well: alone it would otherwise be only as wide as the widest
    // control, or nothing.
    int w = FShowAddAndRemoveBtn ? FAddAndRemoveBtn.Width : 0;
    if (ShowOptionsBtn())
        w = std::max(w, FOptionsBtn.Width);
    for (int i = 0; i < FControlList.Count(); ++i)
        w = std::max(w, FControlList[i]->Width());
    int x = MarginX, y = MarginY, lineHeight = 0;
    for (int i = 0; i < FControlList.Count(); ++i) {
        plat::TControl* c = FControlList[i];
        // A control that would pass the width starts a new line. With a margin of 2, a width of
        // 130 and controls 30 wide, four fit (92 + 30 = 122) and the fifth (122 + 30 = 152) wraps.
        // Wrapping on a still empty line adds a height of 0, so a control as wide as the panel
        // leaves no blank line above it.
        if (x + c->Width() > w) {
            x = MarginX;
            y += lineHeight;
            lineHeight = 0;
        }
        c->SetBounds(x, y, c->Width(), c->Height());
        lineHeight = std::max(lineHeight, c->Height());
        x += c->Width();
    }
    int h = y + lineHeight;
    if (FShowAddAndRemoveBtn)
        h += FAddAndRemoveBtn.Height;
    if (ShowOptionsBtn())
        h += FOptionsBtn.Height;
    // The gap is needed only when there are controls to divide from the buttons.
    if (FControlList.Count() > 0 && (FShowAddAndRemoveBtn || ShowOptionsBtn()))
        h += FSeparatorSize;
    SetBounds(Left(), Top(), w + 2 * MarginX, h + MarginY);
    const int bottom = Height() - MarginY;
    // A hidden button gets an empty rectangle, so no old area is left behind from an earlier
    // layout.
    FAddAndRemoveBtn.BRect = FShowAddAndRemoveBtn
        ? plat::Rect(MarginX, bottom - FAddAndRemoveBtn.Height, Width() - MarginX, bottom)
        : plat::TRect {};
    // Without the lower button the options button moves down into its place.
    const int optionsBottom = FShowAddAndRemoveBtn ? FAddAndRemoveBtn.BRect.Top : bottom;
    FOptionsBtn.BRect = ShowOptionsBtn()
        ? plat::Rect(MarginX, optionsBottom - FOptionsBtn.Height, Width() - MarginX, optionsBottom)
        : plat::TRect {};
}

void TControlSelectorPanel::SetTextAutoOptionMenu(const std::string& Value)
{
    FAddAndRemoveBtn.Caption = Value;
    UpdateButtonWidths();
}

// Changes the caption and the common button width only; the rectangles stay as they were until
// ArrangeControls runs.
void TControlSelectorPanel::SetTextOptionMenu(const std::string& Value)
{
    if (Value == FOptionsBtn.Caption)
        return;
    FOptionsBtn.Caption = Value;
    UpdateButtonWidths();
}

// Both buttons get the same width, and the caption of a hidden button does not count. A widest
// caption of 140 gives 155, while one of 110 gives 125 and is raised to 130. The font is set first
// because the measurement depends on it.
void TControlSelectorPanel::UpdateButtonWidths()
{
    plat::TCanvas& canvas = *Canvas();
    canvas.Font()->SetName("Tahoma");
    canvas.Font()->SetSize(ItemTextFontSize);
    int widest = 0;
    if (FShowAddAndRemoveBtn)
        widest = canvas.TextWidth(FAddAndRemoveBtn.Caption);
    if (ShowOptionsBtn())
        widest = std::max(widest, canvas.TextWidth(FOptionsBtn.Caption));
    FAddAndRemoveBtn.Width = FOptionsBtn.Width = std::max(kTextButtonWidth, widest + 15);
}

void TControlSelectorPanel::Paint()
{
    TOptionSelectorPanel::Paint();
    plat::TCanvas& canvas = *Canvas();
    const bool addRemove = FShowAddAndRemoveBtn, options = ShowOptionsBtn();
    if (addRemove || options) {
        // The options button is the upper one when both are shown. Its top less 4 is the middle of
        // the gap of 8 that ArrangeControls leaves.
        const int y = (options ? FOptionsBtn.BRect.Top : FAddAndRemoveBtn.BRect.Top) - 4;
        canvas.Pen()->SetColor(kLineColor);
        canvas.MoveTo(0, y);
        canvas.LineTo(Width(), y);
    }
    if (addRemove)
        PaintButton(FAddAndRemoveBtn, FAddAndRemoveBtnHot, FAddAndRemoveBtnDown, true);
    if (options)
        PaintButton(FOptionsBtn, FOptionsBtnHot, FOptionsBtnDown, false);
}

// The Tahoma flag stands for the add or remove button: it selects the font name and also the
// arrow, which points down for that button and right for the options button.
void TControlSelectorPanel::PaintButton(const TSelectorItem& Item, bool Hot, bool Down, bool Tahoma)
{
    plat::TCanvas& canvas = *Canvas();
    const plat::TRect r = Item.BRect;
    plat::TColor from = plat::clNone, to = plat::clNone, text = ItemTextColor;
    // Down wins over hot. MouseMove sets both when a submenu opens, so the button shows the down
    // colours until the submenu closes and then, if still under the pointer, the hot ones.
    if (Down) {
        from = ItemColorDown;
        to = ItemColorDownTo;
        text = ItemTextColorDown;
    } else if (Hot) {
        from = ItemColorHot;
        to = ItemColorHotTo;
        text = ItemTextColorHot;
    }
    // With clNone as the first colour neither fill nor frame is drawn and the panel's background
    // shows. The second colour decides between a gradient and a plain fill.
    if (from != plat::clNone) {
        if (to != plat::clNone)
            DrawSteppedGradient(canvas, from, to, 40, r, false);
        else {
            canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
            canvas.Brush()->SetColor(from);
            canvas.FillRect(r);
        }
        canvas.Brush()->SetColor(0x000000);
        canvas.FrameRect(r);
    }
    if (Tahoma)
        canvas.Font()->SetName("Tahoma");
    canvas.Font()->SetSize(ItemTextFontSize);
    canvas.Font()->SetColor(text);
    // The text is drawn by GDI directly on the device context, so font and colour are put there
    // explicitly, and the transparent mode keeps the fill visible behind the letters.
    plat::HDC dc = canvas.Handle();
    plat::SelectObject(dc, canvas.Font()->Handle());
    plat::SetTextColor(dc, static_cast<plat::COLORREF>(plat::ColorToRGB(text)));
    plat::SetBkMode(dc, plat::TRANSPARENT);
    const float scale = RibbonDPIScale();
    const auto scaled
        = [scale](int Pixels) { return static_cast<int>(std::lround(scale * static_cast<float>(Pixels))); };
    // The text is centred in what remains left of the arrow, so a long caption does not run under
    // it.
    plat::TRect t = plat::Rect(r.Left, r.Top, r.Right - scaled(8), r.Bottom);
    plat::DrawText(dc, Item.Caption, t, kDrawTextCentredLine);
    const int R = r.Right, B = r.Bottom, T = r.Top;
    // At a scale of 1.5 the depth is 4.5 rounded to 5 and the width 9. The down arrow then starts
    // 6 + 9 = 15 pixels from the right edge, the right arrow 8 + 5 = 13.
    if (scale != 1.0f) {
        // The arrow grows with the toolbar's scale as an even triangle, in the middle of the row.
        const int depth = scaled(3), width = 2 * depth - 1;
        if (Tahoma)
            FillArrow(canvas, R - scaled(4) - width, (T + B - depth) / 2, depth, true, text);
        else
            FillArrow(canvas, R - scaled(5) - depth, (T + B - width) / 2, depth, false, text);
        return;
    }
    canvas.Pen()->SetColor(text);
    // LineTo leaves out its end point, so these lines are 5 and 3 pixels long and the single pixel
    // makes the tip, the same 5, 3, 1 shape FillArrow gives at depth 3.
    if (Tahoma) { // pointing down
        canvas.MoveTo(R - 9, B - 10);
        canvas.LineTo(R - 4, B - 10);
        canvas.MoveTo(R - 8, B - 9);
        canvas.LineTo(R - 5, B - 9);
        canvas.SetPixel(R - 7, B - 8, text);
    } else { // pointing right
        canvas.MoveTo(R - 8, T + 7);
        canvas.LineTo(R - 8, T + 12);
        canvas.MoveTo(R - 7, T + 8);
        canvas.LineTo(R - 7, T + 11);
        canvas.SetPixel(R - 6, T + 9, text);
    }
}

void TControlSelectorPanel::SetAddRemoveState(bool Hot, bool Down)
{
    FAddAndRemoveBtnHot = Hot;
    FAddAndRemoveBtnDown = Down;
    Invalidate();
}

void TControlSelectorPanel::SetOptionsState(bool Hot, bool Down)
{
    FOptionsBtnHot = Hot;
    FOptionsBtnDown = Down;
    Invalidate();
}

void TControlSelectorPanel::HideCustomizeWindow()
{
    if (FCustomizeOptionWindow && FCustomizeOptionWindow->Visible())
        FCustomizeOptionWindow->Hide();
}

// A submenu opens on the move that enters a button, not on a click. The hot flag is set before
// opening, so further moves inside the button do not open it again, and a move with the left
// button held opens nothing.
void TControlSelectorPanel::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    TOptionSelectorPanel::MouseMove(Shift, X, Y);
    const bool leftDown = (Shift & plat::ssLeft) != 0;
    const plat::TAliveToken alive = AliveToken();
    if (FShowAddAndRemoveBtn && FAddAndRemoveBtn.BRect.Contains(X, Y)) {
        if (!FAddAndRemoveBtnHot && !leftDown) {
            SetAddRemoveState(true, true);
            ShowAddRemovePopup(); // the customize entry's window closes: one submenu at a time
            if (!alive)
                return;
        }
    } else if (FAddAndRemoveBtnHot) {
        SetAddRemoveState(false, false);
    }
    if (ShowOptionsBtn() && FOptionsBtn.BRect.Contains(X, Y)) {
        if (!FOptionsBtnHot && !leftDown) {
            SetOptionsState(true, true);
            // The menu may run its own loop in here and the panel may be gone afterwards, so
            // nothing of the panel is touched after this call.
            ShowOptions();
        }
    } else if (FOptionsBtnHot) {
        SetOptionsState(false, false);
        // The customize window closes when the pointer goes up past the dividing line towards the
        // controls. Leaving the button sideways keeps it open, so the pointer can reach it.
        if (Y < FOptionsBtn.BRect.Top - 4)
            HideCustomizeWindow();
    }
}

void TControlSelectorPanel::WndProc(plat::TMessage& Message)
{
    TOptionSelectorPanel::WndProc(Message);
    if (Message.Msg == plat::CM_MOUSELEAVE) {
        // The pointer may have left for the popup itself, so the button stays down while the popup
        // is visible; the popup's hide event clears that flag later.
        if (FAddAndRemoveBtnHot || FAddAndRemoveBtnDown)
            SetAddRemoveState(false, FAddAndRemovePopup && FAddAndRemovePopup->Visible());
        if (FOptionsBtnHot || FOptionsBtnDown)
            SetOptionsState(false, false);
    }
    // The message carries the control in WParam, and a zero LParam means that it is leaving rather
    // than being inserted.
    if (Message.Msg == plat::CM_CONTROLCHANGE && Message.WParam && !Message.LParam)
        ChildLeaving(reinterpret_cast<plat::TControl*>(Message.WParam));
    // A quick access toolbar that is not placing its own controls drops the hidden ones that are
    // no longer its children or the panel's.
    if (Message.Msg == plat::CM_CONTROLCHANGE)
        if (FQuickAccess)
            FQuickAccess->PurgeQuickAccessHidden();
}

// Runs on first use; afterwards the same popup is filled again and shown. The hide event drops the
// down flag but keeps hot, since the pointer may still be over the button.
void TControlSelectorPanel::CreateAddRemovePopup()
{
    FAddAndRemovePopup = new TZADPopupWindow(this);
    FAddAndRemovePopup->FreeNotification(this);
    FAddAndRemovePopup->CreateRootItem();
    if (TOptionSelectorWindow* window = Window())
        FAddAndRemovePopup->SetZuzAdirAdo(dynamic_cast<TDizCustomToolBar*>(window->ZuzAdirAdo()));
    FAddAndRemovePopup->OnHide = [this](plat::TObject*) { SetAddRemoveState(FAddAndRemoveBtnHot, false); };
}

// The items are rebuilt at each opening, so they follow the toolbar's present controls and their
// visibility. The root gets one item with the toolbar's caption, and the controls are its
// children. Without a toolbar the root stays empty.
void TControlSelectorPanel::FillAddRemovePopup()
{
    TZADMenuItem* root = FAddAndRemovePopup->RootItem();
    root->Clear();
    TZADPopupPanel* list = FAddAndRemovePopup->PopupPanel();
    list->SetShowIconBar(true);
    TOptionSelectorWindow* window = Window();
    ICustomizedToolBar* bar = window ? window->ZuzAdirAdo() : nullptr;
    if (!bar)
        return;
    TCustomZuzAdirAdoStyler* styler = bar->CurrentStyler();
    list->SetDizMenuStyler(styler ? styler->CurrentDizMenuStyler() : nullptr);
    TZADMenuItem* top = root->Add();
    top->Caption = bar->ToolBarCaption();
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i) {
        plat::TControl* c = bar->GetToolBarControls(i);
        if (!c || IsSeparator(c))
            continue;
        TZADMenuItem* item = top->Add();
        item->AutoCheck = true;
        item->Checked = c->Visible();
        // Ties the item to its control, as the caption is for display and need not be unique.
        item->Objects = c;
        item->Caption = ItemCaption(*c);
    }
}

void TControlSelectorPanel::ShowAddRemovePopup()
{
    if (!FShowAddAndRemoveBtn || (FAddAndRemovePopup && FAddAndRemovePopup->Visible()))
        return;
    if (!FAddAndRemovePopup)
        CreateAddRemovePopup();
    FillAddRemovePopup();
    // Items first, then the size: the placement below reads the popup's width and height, which
    // depend on the list just filled.
    FAddAndRemovePopup->PopupPanel()->SetItems(FAddAndRemovePopup->RootItem());
    FAddAndRemovePopup->SetWindowSize();
    const plat::TRect b = FAddAndRemoveBtn.BRect;
    plat::TPoint p = plat::TPopupForm::ScreenPoint(this, { b.Right, b.Top });
    const int w = FAddAndRemovePopup->Width(), h = FAddAndRemovePopup->Height();
    const plat::TRect area = plat::MonitorFromPoint(p).WorkareaRect;
    // A popup that would pass the bottom of the work area is raised to end 2 pixels above it: 300
    // high at 900 with the bottom at 1040 moves to 738. One that would pass the right edge opens
    // to the left of the button instead.
    if (p.Y + h + 2 > area.Bottom)
        p.Y = area.Bottom - h - 2;
    if (p.X + w > area.Right)
        p.X = plat::TPopupForm::ScreenPoint(this, { b.Left, b.Top }).X - w;
    FAddAndRemovePopup->SetOpener(this, b);
    FAddAndRemovePopup->ShowPopup(p.X, p.Y);
}

void TControlSelectorPanel::HideAddRemovePopup()
{
    if (FAddAndRemovePopup && FAddAndRemovePopup->Visible())
        FAddAndRemovePopup->Hide(); // its panel drops the hot item and the sub-popup first
}

// Needs FOptionsMenu to be set, which ShowOptions has tested. The width is only an estimate for
// choosing the side; with no items, or no measuring handler on the widest one, it stays at 10.
int TControlSelectorPanel::OptionsMenuWidth()
{
    // The widest caption's item, measured by the menu's own handler as the menu would.
    plat::TMenuItem* widest = nullptr;
    // Starting below zero lets an item with an empty caption be chosen too. Among equal widths the
    // first item wins.
    int widestText = -1;
    plat::TCanvas& canvas = *Canvas();
    plat::TMenuItem& items = *FOptionsMenu->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (const int w = canvas.TextWidth(items.Items(i)->Caption); w > widestText) {
            widestText = w;
            widest = items.Items(i);
        }
    int width = 10, height = 10;
    if (widest && widest->OnMeasureItem) {
        // The handler is copied before the call, so one that replaces the item's event while
        // running does not pull the callable away from under itself.
        const plat::TMenuMeasureItemEvent measure = widest->OnMeasureItem;
        measure(widest, canvas, width, height);
    }
    return width;
}

// Besides measuring, this creates the customize window on first use and refreshes its text. It
// needs FCustomizer, which ShowOptions guarantees by coming here only when there is no options
// menu.
int TControlSelectorPanel::CustomizeWindowWidth()
{
    ICustomizedToolBar* bar = ZuzAdirAdo();
    if (!FCustomizeOptionWindow) {
        FCustomizeOptionWindow = new TOptionSelectorWindow(this);
        FCustomizeOptionWindow->FreeNotification(this);
        FCustomizeOptionWindow->SetParent(bar ? bar->ToolBarControl() : nullptr);
        FCustomizeOptionWindow->SetBounds(0, 0, 100, 40);
        FCustomizeOptionWindow->SetZuzAdirAdo(bar);
        FCustomizeOptionPanel = new TCustomizeOption(FCustomizeOptionWindow);
        FCustomizeOptionPanel->SetParent(FCustomizeOptionWindow);
        FCustomizeOptionWindow->SetOptionsPanel(FCustomizeOptionPanel);
    }
    FCustomizeOptionPanel->SetZuzAdirAdo(bar);
    FCustomizeOptionPanel->SetText(
        FCustomizer->DialogSettings().Customize + " " + (bar ? bar->ToolBarCaption() : ""));
    // The panel takes its size from the new text before the window fits itself around it; the
    // other way round the width returned would belong to the old text.
    FCustomizeOptionPanel->UpdateSize();
    FCustomizeOptionWindow->SetWindowSize();
    return FCustomizeOptionWindow->Width();
}

// The options menu takes precedence over the customize window when both are available. The menu
// path waits until the menu closes, then tidies up; the customize path returns with its window
// still open.
void TControlSelectorPanel::ShowOptions()
{
    if (!ZuzAdirAdo() || (!FOptionsMenu && !FCustomizer))
        return;
    // The timer serves only to notice the pointer over the other text button, so it is not started
    // when that button is hidden.
    if (FShowAddAndRemoveBtn) {
        HideAddRemovePopup();
        FTimer->SetEnabled(true);
    }
    const int width = FOptionsMenu ? OptionsMenuWidth() : CustomizeWindowWidth();
    const plat::TRect b = FOptionsBtn.BRect;
    plat::TPoint anchor = plat::TPopupForm::ScreenPoint(this, { b.Right, b.Top });
    const plat::TMonitor monitor = plat::MonitorFromPoint(anchor);
    // Tested against the whole monitor, not its work area. On a monitor from 0 to 1920, an anchor
    // at 1850 with a width of 120 would reach 1970, so the submenu goes to the left of the button.
    if (anchor.X + width > monitor.BoundsRect.Left + monitor.Width())
        anchor = plat::TPopupForm::ScreenPoint(this, { b.Left - width, b.Top });
    TOptionSelectorWindow* window = Window();
    // Opening the submenu takes the activation away from the option window, which would otherwise
    // hide at once along with the button just used.
    if (window)
        window->SetHideOnDeactivate(false);
    if (FOptionsMenu) {
        const plat::TAliveToken alive = AliveToken();
        FOptionsMenu->Popup(anchor.X, anchor.Y);
        // A chosen item may have freed the toolbar, and the panel with it.
        if (!alive)
            return;
        // Both states are reset before the pointer is looked at, so the replayed move below starts
        // from a closed options button.
        SetOptionsState(false, false);
        FTimer->SetEnabled(false);
        const plat::TPoint cursor = ScreenToClient(plat::GetCursorPos());
        const bool overAddRemove
            = FShowAddAndRemoveBtn && FAddAndRemoveBtn.BRect.Contains(cursor.X, cursor.Y);
        if (overAddRemove) {
            // What the closing click over the button stood for: the button takes the hover.
            MouseMove(0, cursor.X, cursor.Y);
            if (!alive)
                return;
        } else if (window) {
            // The menu closed with the pointer elsewhere, so the whole drop-down closes with it.
            window->Hide();
            if (!alive)
                return;
        }
    } else {
        FCustomizeOptionWindow->SetOpener(this, b);
        FCustomizeOptionWindow->ShowPopup(anchor.X, anchor.Y);
    }
    // The window is asked for afresh, and hiding on deactivation is restored for the time after
    // the submenu has opened or closed.
    if ((window = Window()))
        window->SetHideOnDeactivate(true);
    Invalidate();
}

void TControlSelectorPanel::OptionsMenuTick()
{
    // While the options menu is open: the pointer over "Add or Remove Buttons" closes it, so that
    // button can take the hover when the menu's loop has returned.
    const plat::TPoint p = ScreenToClient(plat::GetCursorPos());
    if (!FShowAddAndRemoveBtn || !FAddAndRemoveBtn.BRect.Contains(p.X, p.Y))
        return;
    // Stopped before closing, so the menu is asked to close once. ShowOptions then continues after
    // its Popup call and finds the pointer over the button.
    FTimer->SetEnabled(false);
    if (FOptionsMenu)
        FOptionsMenu->CloseMenu();
}
