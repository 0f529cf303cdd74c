/*
 * Runs a button that glows under the pointer, can stay down within a group, opens a drop-down menu
 * and can repeat its click while held. Mouse and key input arrives through WndProc and the
 * overridden handlers, which set FState, FDown and the hover flags and start a glow that GlowTick
 * advances from a timer. Changes that bear on the size go to UpdateSize, which takes a fresh
 * FSizeInputs stamp and, with AutoSize on, measures before the next paint. Event handlers and
 * menus may free the button, so code that goes on after them holds a TAliveGuard and tests it
 * before touching a member.
 */
#include "ui/controls/DizGlowButton.h"
#include "ui/controls/DizGlowButtonActionLink.h"

#include "ui/controls/GlowDrawing.h"
#include "ui/controls/GroupedDown.h"
#include "ui/controls/ShortCutHintWindow.h"
#include "ui/support/RibbonToolBar.h"

#include "platform/classes/Thread.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/Form.h"
#include "platform/forms/PopupForm.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace plat;

namespace {

int gGlowTimerInterval = 20;

// One counter for every button's size inputs, so that no two stamps are ever alike.
unsigned long long NextSizeInputs()
{
    // Counting up before returning makes the first stamp 1, so 0 is not handed out to any button.
    static unsigned long long last = 0;
    return ++last;
}

// Glow steps per tick.
constexpr int kHoverInc = 20, kPushInc = 20, kReleaseInc = -10;

// A drop-down menu held the pointer while it was open, so the button and what holds it (a ribbon
// group's hover face) never heard it leave: each the pointer is no longer over hears it now.
void TellWhatThePointerLeft(TCustomControl& Button)
{
    // The pointer is read once, so the button and its holders are all judged against the same
    // place even if a leave handler takes time.
    const TPoint at = GetCursorPos();
    std::vector<std::pair<TCustomControl*, TAliveToken>> chain;
    // The whole chain is collected before any message goes out, because a leave handler may free
    // or move a control and the Parent links could not be followed afterwards. The topmost control
    // has no parent and is left out.
    for (TControl* c = &Button; c && c->Parent(); c = c->Parent())
        if (auto* custom = dynamic_cast<TCustomControl*>(c))
            chain.emplace_back(custom, custom->AliveToken());
    for (const auto& [control, alive] : chain) {
        // A leave handler further down the chain may have freed this control; the walk then ends
        // rather than use the pointer.
        if (!alive)
            return;
        const TPoint p = control->ScreenToClient(at);
        // Right and bottom edges are outside: at a width of 100, X 99 is still over the control
        // and X 100 has left it.
        if (p.X < 0 || p.Y < 0 || p.X >= control->Width() || p.Y >= control->Height())
            control->Perform(CM_MOUSELEAVE, 0, 0);
    }
}

} // namespace

int GlowTimerInterval()
{
    return gGlowTimerInterval;
}

void SetGlowTimerInterval(int Value)
{
    // Read when CreateGlowTimer makes a timer, so a glow already running keeps its old pace. Zero
    // or less means that no ordinary glow timer is made.
    gGlowTimerInterval = Value;
}

TDizCustomGlowButton::TDizCustomGlowButton(TComponent* AOwner)
    : TCustomControl(AOwner)
    , FPicture(std::make_unique<TDizGPPicture>())
    , FDownPicture(std::make_unique<TDizGPPicture>())
    , FDisabledPicture(std::make_unique<TDizGPPicture>())
    , FHotPicture(std::make_unique<TDizGPPicture>())
    , FOfficeHint(std::make_unique<TDizHintInfo>())
{
    FSizeInputs = NextSizeInputs();
    SetDoubleClicks(false);
    SetTabStop(false);
    SetBounds(0, 0, 100, 41);
    // The font gets its name and size before OnChange is attached below, so this setup does not
    // call Invalidate through that handler.
    FNotesFont.SetName("Tahoma");
    FNotesFont.SetSize(8);
    FAppearance.OnChange = [this](TObject*) { AppearanceChanged(); };
    FPicture->OnChange = [this](TObject*) { UpdateSize(); };
    FDisabledPicture->OnChange = [this](TObject*) { UpdateSize(); };
    FNotesFont.OnChange = [this](TObject*) { Invalidate(); };
    for (TChangeLink* link : { &FImageChangeLink, &FDisabledImageChangeLink, &FHotImageChangeLink })
        link->OnChange = [this](TObject*) { Invalidate(); };
}

TDizCustomGlowButton::~TDizCustomGlowButton()
{
    MarkDestroying();
    if (FShortCutHint)
        Free(FShortCutHint);
    if (FTimer)
        Free(FTimer);
    if (FRepeatTimer)
        Free(FRepeatTimer);
    // The lists and the menu can outlive the button, so each is told to drop it from its
    // notifications; otherwise one freed later would still notify a button that is gone.
    for (TCustomImageList* list : { FImages, FDisabledImages, FHotImages })
        if (list)
            RemoveFreeNotification(list);
    if (FDropDownMenu)
        RemoveFreeNotification(FDropDownMenu);
}

int TDizCustomGlowButton::ScaledWidth(int Pixels) const
{
    // Rounds to the nearest pixel rather than cutting off: 14 at a scale of 1.5 gives 21, and 13
    // gives 20 from 19.5.
    return static_cast<int>(std::lround(GetDPIScale() * static_cast<float>(Pixels)));
}

// ---- Properties

void TDizCustomGlowButton::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    UpdateSize();
}

void TDizCustomGlowButton::SetList(TCustomImageList*& Field, TCustomImageList* Value)
{
    if (Field == Value)
        return;
    // The change link is chosen by the address of the member passed in, so callers must hand over
    // the field itself. A reference to a local copy would be taken for the hot list.
    TChangeLink& link = &Field == &FImages ? FImageChangeLink
        : &Field == &FDisabledImages       ? FDisabledImageChangeLink
                                           : FHotImageChangeLink;
    if (Field) {
        Field->UnRegisterChanges(&link);
        RemoveFreeNotification(Field);
    }
    Field = Value;
    // The link is registered with the new list so that changes to its images repaint the button,
    // and the free notification lets Notification clear the field when the list is destroyed.
    if (Field) {
        Field->RegisterChanges(&link);
        FreeNotification(Field);
    }
}

void TDizCustomGlowButton::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    SetList(FImages, Value);
    UpdateSize();
    Invalidate();
}

void TDizCustomGlowButton::SetDisabledImages(TCustomImageList* Value)
{
    SetList(FDisabledImages, Value);
    Invalidate();
}

void TDizCustomGlowButton::SetHotImages(TCustomImageList* Value)
{
    SetList(FHotImages, Value);
    Invalidate();
}

void TDizCustomGlowButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    UpdateSize();
}

void TDizCustomGlowButton::SetImageListType(TImageListType Value)
{
    if (Value == FImageListType)
        return;
    FImageListType = Value;
    UpdateSize();
    Invalidate();
}

void TDizCustomGlowButton::SetNotes(const std::vector<std::string>& Value)
{
    FNotes = Value;
    if (FAutoSize)
        UpdateSize();
    Invalidate();
}

void TDizCustomGlowButton::SetDropDownMenu(TPopupMenu* Value)
{
    if (Value == FDropDownMenu)
        return;
    if (FDropDownMenu)
        RemoveFreeNotification(FDropDownMenu);
    FDropDownMenu = Value;
    if (FDropDownMenu)
        FreeNotification(FDropDownMenu);
}

void TDizCustomGlowButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp)
        return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TDizCustomGlowButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // Tells the group at once: a button that is down when it joins makes the others that are down
    // come up, while one that is up changes nothing, since ButtonPressed ignores a sender that is
    // not down.
    UpdateExclusive();
}

void TDizCustomGlowButton::SetMaxButtonSizeState(TButtonSizeState Value)
{
    if (Value == FMaxButtonSizeState)
        return;
    FSizeInputs = NextSizeInputs();
    FMaxButtonSizeState = Value;
    // A new maximum becomes the current size straight away, whether larger or smaller than before.
    // A new minimum, by contrast, moves the current size just when that lies below it.
    SetButtonSizeState(Value);
}

void TDizCustomGlowButton::SetMinButtonSizeState(TButtonSizeState Value)
{
    if (Value == FMinButtonSizeState)
        return;
    FSizeInputs = NextSizeInputs();
    FMinButtonSizeState = Value;
    if (FButtonSizeState < Value)
        SetButtonSizeState(Value);
}

void TDizCustomGlowButton::SetDropDownButton(bool Value)
{
    if (Value == FDropDownButton)
        return;
    FDropDownButton = Value;
    if (FAutoSize)
        UpdateSize();
    Invalidate();
}

void TDizCustomGlowButton::SetDropDownPosition(TDropDownPosition Value)
{
    if (Value == FDropDownPosition)
        return;
    FDropDownPosition = Value;
    if (FDropDownButton && FAutoSize)
        UpdateSize();
    Invalidate();
}

void TDizCustomGlowButton::SetWideCaption(const std::string& Value)
{
    FWideCaption = Value;
    if (FAutoSize)
        UpdateSize();
    Invalidate();
}

void TDizCustomGlowButton::SetButtonSizeState(TButtonSizeState Value)
{
    if (Value == FButtonSizeState)
        return;
    // Layout and drop-down side are saved on leaving the large size, since a smaller size may
    // overwrite them below. With AutoSize on, a return to large brings the saved pair back over
    // whatever was set in between.
    if (FButtonSizeState == TButtonSizeState::bsLarge) {
        FOldLayout = FLayout;
        FOldDropDownPosition = FDropDownPosition;
    }
    FButtonSizeState = Value;
    if (FAutoSize) {
        if (Value == TButtonSizeState::bsLarge) {
            FLayout = FOldLayout;
            FDropDownPosition = FOldDropDownPosition;
        } else {
            FLayout = TButtonLayout::blGlyphLeft;
            FDropDownPosition = TDropDownPosition::dpRight;
        }
    }
    // Set before measuring, as in UpdateSize, because the layout chosen above changes what has to
    // be measured.
    FFirstPaint = true;
    if (FAutoSize)
        MeasureAndResize();
    Invalidate();
}

void TDizCustomGlowButton::SetDrawSplitLineAlways(bool Value)
{
    FDrawSplitLineAlways = Value;
    ::SetDrawSplitLineAlways(Value);
}

void TDizCustomGlowButton::UpdateSize()
{
    // The stamp is renewed even with AutoSize off, so that anything comparing stamps sees that a
    // size input has changed.
    FSizeInputs = NextSizeInputs();
    if (!FAutoSize) {
        Invalidate();
        return;
    }
    // Measured now, outside any paint, so the paint that follows draws the final size.
    FFirstPaint = true;
    // Without a parent or while the form is loading nothing is measured; Loaded calls UpdateSize
    // again once the properties are in.
    if (Parent() && !ComponentState().csLoading)
        MeasureAndResize();
    Invalidate();
}

bool TDizCustomGlowButton::HasFocusBorder() const
{
    return FHasFocus && (FocusType == TFocusType::ftBorder || FocusType == TFocusType::ftHotBorder);
}

void TDizCustomGlowButton::AppearanceChanged()
{
    FSizeInputs = NextSizeInputs(); // its system font is measured
    Invalidate();
    if (FShortCutHint) {
        FShortCutHint->SetColor(0xFFFFFF);
        FShortCutHint->SetColorTo(FAppearance.Color());
    }
}

// ---- Down, groups and clicks

void TDizCustomGlowButton::SetDown(bool Value)
{
    // During loading the value is kept as well as applied, since the group and other properties it
    // depends on may be read after it. Loaded sets it again if the down state came out different.
    if (ComponentState().csLoading)
        FInitialDown = Value;
    const TDownRule rule { Style == TDizButtonStyle::bsButton, Style == TDizButtonStyle::bsCheck, FGroupIndex,
        FAllowAllUp, false };
    SetGroupedDown(*this, Value, rule, FDownChecked, FState, [this] { UpdateExclusive(); });
}

void TDizCustomGlowButton::UpdateExclusive()
{
    BroadcastButtonPressed(this, FGroupIndex);
}

// Answers the broadcast from UpdateExclusive, with the group in WParam and the sending button in
// LParam. If A and B share group 2 and B goes down while A is down, A clears itself here, and B
// skips its own message.
void TDizCustomGlowButton::ButtonPressed(TMessage& Message)
{
    if (static_cast<int>(Message.WParam) != FGroupIndex)
        return;
    auto* sender = dynamic_cast<TDizCustomGlowButton*>(reinterpret_cast<TControl*>(Message.LParam));
    if (!sender || sender == this || !sender->Down() || !FDownChecked)
        return;
    // The fields are written directly rather than through SetDown, so coming up for another button
    // does not start a broadcast of its own.
    FDownChecked = false;
    FState = TDizButtonState::absUp;
    Invalidate();
}

void TDizCustomGlowButton::Click()
{
    TAliveGuard alive(this);
    // The form gets ModalResult before the handlers run, so an OnClick handler can still change
    // the form's result, for instance to keep a dialog open.
    if (auto* form = dynamic_cast<TForm*>(GetParentForm(this)); form && form != static_cast<TControl*>(this))
        form->SetModalResult(ModalResult);
    // A command run from a popup closes it once it ran, as a menu's item closes the menu; a
    // button that drops something down opens rather than runs.
    TPopupForm* chain = !FDropDownButton && !IsMenuButton() ? TPopupForm::ChainOf(this) : nullptr;
    // The token is taken before the click, because the handler may free the popup as well as the
    // button. The closing test at the end uses these two locals alone and therefore works even
    // when the button is gone.
    const TAliveToken chainAlive = chain ? chain->AliveToken() : TAliveToken();
    if (OnInternalClick) {
        // The handler runs from a copy, so it may replace the event or free the button without
        // destroying the function object that is still executing. The other events copied in this
        // way follow the same rule.
        const auto handler = OnInternalClick;
        handler(this);
    }
    if (alive.Alive())
        TCustomControl::Click();
    if (chainAlive && chain->Visible())
        chain->ClosePopup();
}

void TDizCustomGlowButton::PerformClick()
{
    // The menu opens for a menu button without an arrow part, or for one with an arrow part that
    // is plain, ungrouped and not split. A split button has a click of its own, so the keyboard
    // runs that instead.
    const bool dropsDown = (!FDropDownButton && IsMenuButton())
        || (FDropDownButton && Style == TDizButtonStyle::bsButton && FGroupIndex <= 0 && !DropDownSplit);
    if (dropsDown) {
        if (FDropDownMenu)
            DoDropDown();
        else
            Click();
        return;
    }
    if (Style == TDizButtonStyle::bsCheck) {
        // The check state changes before Click, so the click handlers already read the new Down.
        SetDown(!FDownChecked);
        FState = TDizButtonState::absDown;
        Invalidate();
    }
    Click();
}

void TDizCustomGlowButton::RepeatTimerExpired()
{
    // The first tick came after InitRepeatPause; from here on the timer runs at RepeatPause. The
    // lower bound of 1 keeps a zero or negative setting from becoming an unusable interval.
    FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(RepeatPause, 1)));
    // MouseLeave clears FDown while the press is still held, so the clicks pause when the pointer
    // slides off. The timer keeps running, and they resume once MouseEnter sets FDown again.
    if (!FDown || !FMouseDown)
        return;
    TAliveGuard alive(this);
    {
        // If a click handler throws, the timer is stopped; otherwise the next tick would run the
        // same handler and could raise the same error again and again.
        const plat::TUndoOnThrow undo([&] {
            if (alive.Alive() && FRepeatTimer)
                FRepeatTimer->SetEnabled(false);
        });
        Click();
    }
}

// ---- Drop-down

void TDizCustomGlowButton::PopupAt(TPopupMenu& Menu)
{
    // The menu hangs from the lower left corner, or starts at the upper right one when it opens to
    // the right.
    TPoint p = FDropDownDirection == TDropDownDirection::ddRight ? ClientToScreen({ Width(), 0 })
                                                                 : ClientToScreen({ 0, Height() });
    // The alignment shifts the anchor the menu is placed by. For a button 100 wide whose left edge
    // is at 200 on the screen, a menu opening downwards gets 200 when left-aligned, 250 when
    // centred and 300 when right-aligned.
    if (Menu.Alignment == TPopupAlignment::paRight)
        p.X += Width();
    else if (Menu.Alignment == TPopupAlignment::paCenter)
        p.X += Width() / 2;
    Menu.Popup(p.X, p.Y);
}

// Opens the menu for the keyboard and accelerators, while DropMenu does so for a mouse press. Both
// events run first, so a handler can fill the menu or even take it away, which is why the field is
// tested again after each one.
void TDizCustomGlowButton::DoDropDown()
{
    if (!FDropDownMenu) {
        if (IsMenuButton())
            Invalidate();
        return;
    }
    TAliveGuard alive(this);
    if (OnInternalDropDown) {
        const auto handler = OnInternalDropDown;
        handler(this);
        if (!alive.Alive() || !FDropDownMenu)
            return;
    }
    FDropDownMenu->SetPopupComponent(this);
    FState = TDizButtonState::absDown;
    if (OnDropDown) {
        const auto handler = OnDropDown;
        handler(this);
        if (!alive.Alive() || !FDropDownMenu)
            return;
    }
    // Painted at once, before the popup takes over, so the button already looks pressed while the
    // menu is open.
    Repaint();
    // Stays set until the popup call returns. A button release that arrives meanwhile is not
    // passed on by LeftButtonUp and so does not count as a click.
    FDroppedDown = true;
    PopupAt(*FDropDownMenu);
    if (!alive.Alive())
        return;
    FDroppedDown = false;
    FState = TDizButtonState::absUp;
    Invalidate();
    TellWhatThePointerLeft(*this);
}

void TDizCustomGlowButton::DropMenu()
{
    TAliveGuard alive(this);
    FMouseInControl = false;
    if (OnDropDown) {
        const auto handler = OnDropDown;
        handler(this);
        if (!alive.Alive())
            return;
    }
    if (FDropDownMenu) {
        FDropDownMenu->SetPopupComponent(this);
        // A split button keeps its main part up while the menu is open; otherwise the whole button
        // looks pressed.
        FDown = !DropDownSplit;
        if (FDown)
            FState = TDizButtonState::absDown;
        FDroppedDown = true;
        FMouseEnter = false;
        Repaint();
        PopupAt(*FDropDownMenu);
        if (!alive.Alive())
            return;
        // The release that ended the press went to the menu.
        FDown = FDroppedDown = FMouseEnter = FMouseInControl = FHot = FInButton = false;
        // MouseDown set FMouseDown before coming here. Left on, it would make the next MouseLeave
        // treat the button as still held, and a later MouseEnter would show it pressed again.
        FMouseDown = FDragging = false;
        FState = TDizButtonState::absUp;
        NormalizeState();
        // MouseDown may have started the repeat timer before opening the menu, and since the
        // release went to the menu, MouseUp did not stop it.
        if (FRepeatTimer)
            FRepeatTimer->SetEnabled(false);
        Repaint();
        TellWhatThePointerLeft(*this);
        if (!alive.Alive())
            return;
    }
    Invalidate();
}

// ---- Glow animation

void TDizCustomGlowButton::CreateGlowTimer()
{
    // One timer serves hover and press alike: while it runs, StartGlow just gives it a new target
    // and direction.
    if (FTimer || GlowTimerInterval() <= 0)
        return;
    FTimer = new TTimer(this);
    FTimer->SetInterval(static_cast<unsigned>(GlowTimerInterval()));
    FTimer->SetOnTimer([this](TObject*) { GlowTick(); });
}

void TDizCustomGlowButton::StartGlow(TGlowState State, int Increment)
{
    // The step counters are left alone, so a glow that is turned round halfway carries on from its
    // present strength unless the caller sets a new one.
    FGlowState = State;
    FTimeInc = Increment;
}

void TDizCustomGlowButton::GlowTick()
{
    auto step = [&](int& Step) {
        Step += FTimeInc;
        // The end is noticed one tick after the limit is reached. From 0 in steps of 20 the values
        // are 20, 40, 60, 80 and 100; the sixth tick gives 120, is cut back to 100 and ends the
        // glow.
        if ((Step > 100 && FTimeInc > 0) || (Step < 0 && FTimeInc < 0)) {
            Step = std::clamp(Step, 0, 100);
            return true;
        }
        Invalidate();
        return false;
    };
    // Starts as true so that a tick with nothing to glow, gsNone, goes straight on to removing the
    // timer.
    bool ended = true;
    switch (FGlowState) {
    case TGlowState::gsHover:
        ended = step(FStepHover);
        break;
    case TGlowState::gsPush:
        ended = step(FStepPush);
        if (ended && FTimeInc < 0 && Style == TDizButtonStyle::bsButton) {
            FDown = FLeftDown = false;
            TAliveGuard alive(this);
            Perform(CM_MOUSELEAVE, 0, 0);
            if (!alive.Alive())
                return;
        }
        break;
    case TGlowState::gsNone:
        break;
    }
    if (!ended)
        return;
    FGlowState = TGlowState::gsNone;
    if (FTimer) {
        TTimer* timer = FTimer;
        // Cleared before the timer is really freed, so a glow that starts in the meantime can
        // create a new one.
        FTimer = nullptr;
        timer->SetEnabled(false);
        // Freed later: this tick runs inside the timer.
        TThread::Queue([token = AliveToken(), timer] {
            // The button owns the timer, so if the button is destroyed before the queued call
            // runs, the timer went with it and must not be freed a second time.
            if (token.Alive())
                Free(timer);
        });
    }
    Invalidate();
}

// ---- Mouse

void TDizCustomGlowButton::MouseEnter()
{
    // FMouseEnter makes a second enter without a leave between them do nothing, so Tracking, a
    // touch press and the platform may each report the same entry.
    if (ComponentState().csDesigning || FMouseEnter)
        return;
    FHot = true;
    if (FLeftDown)
        FDown = true;
    CreateGlowTimer();
    // A press glow under way has priority and is not replaced by the hover glow.
    if (!FDown && FGlowState != TGlowState::gsPush)
        StartGlow(TGlowState::gsHover, kHoverInc);
    Invalidate();
    FMouseInControl = FMouseEnter = FHasMouse = true;
}

void TDizCustomGlowButton::MouseLeave()
{
    if (ComponentState().csDesigning || !FMouseEnter)
        return;
    FHasMouse = FMouseEnter = FMouseInControl = FHot = FInButton = false;
    // The pointer slid off with the button still held. FLeftDown remembers that, so MouseEnter can
    // bring back the pressed look if the pointer returns before the release.
    if (FDown && FMouseDown) {
        FDown = false;
        StartGlow(TGlowState::gsHover, -kHoverInc);
        FLeftDown = true;
    } else {
        FDown = false;
        // The fade-out starts from full strength even if the fade-in had not got that far; at 20 a
        // tick it ends on the sixth.
        FStepHover = 100;
        StartGlow(TGlowState::gsHover, -kHoverInc);
    }
    CreateGlowTimer();
    Invalidate();
}

// Compares the pointer's real place with FMouseEnter and sends whichever message is missing. It
// goes through Perform, so the OnMouseEnter and OnMouseLeave handlers run too, and a caller that
// continues afterwards must check that the button still exists.
void TDizCustomGlowButton::Tracking()
{
    if (!Enabled())
        return;
    const bool over = FindDragTarget(GetCursorPos(), true) == this;
    if (over && !FMouseEnter)
        Perform(CM_MOUSEENTER, 0, 0);
    else if (!over && FMouseEnter)
        Perform(CM_MOUSELEAVE, 0, 0);
}

void TDizCustomGlowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    // A finger or a pen arrives without a hover first.
    const bool touch = (Shift & (ssTouch | ssPen)) != 0;
    if (touch)
        Perform(CM_MOUSEENTER, 0, 0);
    if (!alive.Alive())
        return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive.Alive() || Button != TMouseButton::mbLeft || !Enabled() || ComponentState().csDesigning)
        return;
    if (RepeatClick) {
        if (!FRepeatTimer) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->SetEnabled(false);
            FRepeatTimer->SetOnTimer([this](TObject*) { RepeatTimerExpired(); });
        }
        // Set on each press, because RepeatTimerExpired left the shorter or longer RepeatPause on
        // the timer after the last one.
        FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(InitRepeatPause, 1)));
        FRepeatTimer->SetEnabled(true);
    }
    FDown = FMouseDown = true;
    // A ribbon's buttons take the focus from the keyboard only: the mouse leaves it where the user
    // works, and a focus frame left behind would look like a hover that never ended.
    if (TabStop() && CanFocus() && !IsRibbonToolBar(Parent()))
        SetFocus();
    CreateGlowTimer();
    StartGlow(TGlowState::gsPush, kPushInc);
    // The arrow strip is 14 units wide, scaled for the screen. At scale 1 on a button 100 wide it
    // begins at X 87, since X must be greater than 86; at 1.5 it is 21 pixels and begins at X 80.
    const int DW = ScaledWidth(14);
    const bool inDrop = (FDropDownPosition == TDropDownPosition::dpRight && X > Width() - DW)
        || (FDropDownPosition == TDropDownPosition::dpBottom && Y > Height() - DW);
    // Three kinds of press open the menu: anywhere on a menu button without an arrow part, on the
    // arrow strip of a split button, and anywhere on an unsplit, plain, ungrouped button with an
    // arrow part.
    if ((!FDropDownButton && IsMenuButton()) || (FDropDownButton && inDrop && DropDownSplit)
        || (FDropDownButton && !DropDownSplit && Style == TDizButtonStyle::bsButton && FGroupIndex < 1)) {
        DropMenu();
        if (alive.Alive() && touch)
            CreateTouchGlowTimer();
        return;
    }
    // Kept for LeftButtonUp: a check button switches already on the press, and a release outside
    // has to restore this value.
    FDownBeforePress = FDownChecked;
    if (Style == TDizButtonStyle::bsCheck) {
        SetDown(!FDownChecked);
        FState = TDizButtonState::absDown;
    } else if (!FDownChecked) {
        FState = TDizButtonState::absDown; // pressed shows at once, not only after a move
    }
    Invalidate();
    // Set after the menu branch has returned, so a press that opened a menu does not go on to
    // toggle the button at its release.
    FDragging = true;
    if (touch)
        CreateTouchGlowTimer();
}

void TDizCustomGlowButton::CreateTouchGlowTimer()
{
    // A press by finger or pen glows on a timer of its own, even where fading is off.
    if (FTimer)
        return;
    FTimer = new TTimer(this);
    FTimer->SetInterval(20);
    FTimer->SetOnTimer([this](TObject*) { GlowTick(); });
}

void TDizCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning)
        return;
    const int dw = ScaledWidth(12);
    const bool inButton = FDropDownButton
        && ((FDropDownPosition == TDropDownPosition::dpRight && X >= Width() - dw)
            || (FDropDownPosition == TDropDownPosition::dpBottom && Y >= Height() - dw));
    // Repaints when the pointer crosses the edge of the arrow strip, not on each move inside or
    // outside it.
    if (inButton != FInButton) {
        FInButton = inButton;
        Invalidate();
    }
    if (FDragging) {
        // Uses the same edges as LeftButtonUp, so the look during a drag agrees with what a
        // release there would do. On a client area of 100 by 41, Y 41 is inside and X 100 is not.
        const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
        TDizButtonState state = FDownChecked ? TDizButtonState::absExclusive
            : inside                         ? TDizButtonState::absDown
                                             : TDizButtonState::absUp;
        if (Style == TDizButtonStyle::bsCheck && FDownChecked)
            state = TDizButtonState::absDown;
        if (state != FState) {
            FState = state;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        Tracking();
    }
}

void TDizCustomGlowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (alive.Alive() && FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
}

// Ends a press in a fixed order: the flags are reset first, then Down is settled by the button or
// its action, and the inherited release runs once. The flags come first because the inherited part
// can run click handlers, which may look at the button or free it.
void TDizCustomGlowButton::LeftButtonUp(TMessage& Message)
{
    if (ComponentState().csDesigning) {
        TCustomControl::WndProc(Message);
        return;
    }
    const int X = LoWordSigned(Message.LParam), Y = HiWordSigned(Message.LParam);
    // The bottom edge row counts as inside, the right edge column does not.
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    // A timer still running now counts down by 10 a tick. Outside the button gsNone is set, so its
    // next tick just ends the glow and removes the timer.
    FTimeInc = kReleaseInc;
    FStepPush = 100;
    if (inside) {
        FGlowState = TGlowState::gsHover;
        FHot = FHasMouse = FMouseEnter = true;
    } else {
        FGlowState = TGlowState::gsNone;
        FHasMouse = FMouseEnter = FHot = FInButton = false;
    }
    FMouseDown = FLeftDown = false;
    // Pressed look off: the press has ended (the glow keeps the fade).
    FDown = false;
    TAliveGuard alive(this);
    bool released = false; // the inherited release has run
    auto inherited = [&] {
        // Marked before the call, so that the common path further down does not deliver the same
        // release twice.
        released = true;
        {
            const plat::TUndoOnThrow undo([&] {
                if (alive.Alive() && FRepeatTimer)
                    FRepeatTimer->SetEnabled(false);
            });
            TCustomControl::WndProc(Message);
        }
    };
    // True when the action itself will change Down, through a link that still follows it or
    // through AutoCheck. The button must then not toggle as well, or the two changes would cancel
    // each other out.
    auto actionTies = [&] {
        const auto* link = dynamic_cast<const TDizGlowButtonActionLink*>(ActionLink());
        const auto* action = dynamic_cast<const TCustomAction*>(Action());
        return link && action && (link->IsCheckedLinked() || link->IsGroupIndexLinked() || action->AutoCheck);
    };
    if ((FDropDownButton || !IsMenuButton()) && FDragging) {
        FDragging = false;
        if (FGroupIndex == 0) {
            FState = TDizButtonState::absUp;
            FMouseInControl = false;
            if (Style == TDizButtonStyle::bsCheck) {
                // Worked out before the inherited release, because the click it runs may change or
                // remove the action.
                const bool tied = Action() && actionTies();
                if (Action()) {
                    inherited();
                    if (!alive.Alive())
                        return;
                }
                if (!tied) {
                    // Dragged off before the release: a check button that was up and went down on
                    // the press goes back up here.
                    if (!inside)
                        SetDown(FDownBeforePress); // no click: the press changes nothing
                    FMouseInControl = true;
                    Invalidate();
                }
            }
        } else {
            // The action decides about Down for a tied group button. Its click may have freed the
            // button, so nothing is touched after the inherited call.
            if (Action() && actionTies()) {
                inherited();
                return;
            }
            if (inside)
                SetDown(!FDownChecked);
            else
                FState = FDownChecked ? TDizButtonState::absExclusive : TDizButtonState::absUp;
            Invalidate();
        }
        // A drag skips the hover check in MouseMove, so the hover state is brought into line with
        // the pointer here.
        Tracking();
        if (!alive.Alive())
            return;
    }
    if (!released && !FDroppedDown) {
        inherited();
        if (!alive.Alive())
            return;
    }
    NormalizeState();
    Invalidate();
}

// ---- Keys

void TDizCustomGlowButton::KeyDown(unsigned short& Key, TShiftState Shift)
{
    TAliveGuard alive(this);
    TCustomControl::KeyDown(Key, Shift);
    if (!alive.Alive())
        return;
    // Shows the pressed look without clicking: the click follows in KeyPress, through
    // PerformClick, and KeyUp lets the button up again.
    if (Key == VK_RETURN || Key == VK_SPACE) {
        FDown = true;
        FState = TDizButtonState::absDown;
        Invalidate();
    } else if (Key == VK_F1 + 3 && (Shift & (ssShift | ssAlt | ssCtrl)) == 0) {
        DoDropDown();
        if (!alive.Alive())
            return;
    }
    if (OnInternalKeyDown) {
        const auto handler = OnInternalKeyDown;
        handler(this, Key, Shift);
    }
}

void TDizCustomGlowButton::KeyUp(unsigned short& Key, TShiftState Shift)
{
    TAliveGuard alive(this);
    TCustomControl::KeyUp(Key, Shift);
    if (!alive.Alive() || (Key != VK_RETURN && Key != VK_SPACE))
        return;
    FDown = false;
    // A group button changes Down on the key's release, after KeyPress has run the click, so its
    // click handlers still read the old value.
    if (FGroupIndex != 0) {
        SetDown(!FDownChecked); // a down group button stays down unless AllowAllUp
        FState = FDownChecked ? TDizButtonState::absExclusive : TDizButtonState::absUp;
    } else {
        FState = TDizButtonState::absUp;
    }
    NormalizeState();
    Invalidate();
}

void TDizCustomGlowButton::KeyPress(char& Key)
{
    TAliveGuard alive(this);
    TCustomControl::KeyPress(Key);
    if (alive.Alive() && (Key == ' ' || Key == '\r'))
        PerformClick();
}

bool TDizCustomGlowButton::DialogChar(TMessage& Message)
{
    // On a ribbon toolbar the accelerator needs no Alt, as on a menu bar.
    const bool altHeld = (KeyDataToShiftState(Message.LParam) & ssAlt) != 0;
    if ((!altHeld && !IsRibbonToolBar(Parent())) || !CanFocus())
        return false;
    const auto ch = static_cast<unsigned>(Message.WParam);
    bool dropDown;
    // What matched decides the outcome. On a split button with a menu, the caption's accelerator
    // clicks, while one found in the wide caption, the hint or the office hint's title opens the
    // menu.
    if (IsAccel(ch, Caption()))
        dropDown = IsMenuButton() || (FDropDownMenu && !DropDownSplit);
    else if (IsAccel(ch, FWideCaption) || IsAccel(ch, Hint()) || IsAccel(ch, FOfficeHint->Title()))
        dropDown = IsMenuButton() || FDropDownMenu;
    else
        return false;
    Message.Result = 1;
    if (dropDown)
        DoDropDown();
    else
        Click();
    return true;
}

void TDizCustomGlowButton::DoEnter()
{
    FHasFocus = true;
    TCustomControl::DoEnter();
    Invalidate();
}

void TDizCustomGlowButton::DoExit()
{
    FHasFocus = false;
    TAliveGuard alive(this);
    TCustomControl::DoExit();
    if (!alive.Alive())
        return;
    // A key held while the focus moves away sends its release elsewhere, so the press is ended
    // here. A group button keeps its state, which shows its Down.
    if (FGroupIndex == 0) {
        FDown = false;
        FState = TDizButtonState::absUp;
    }
    Invalidate();
}

// ---- Messages

void TDizCustomGlowButton::WndProc(TMessage& Message)
{
    TAliveGuard alive(this);
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        // The inherited part and the user's event come first, and the button's own hover state
        // changes last, if the button survived them.
        TCustomControl::WndProc(Message);
        if (OnMouseEnter && alive.Alive())
            OnMouseEnter(this);
        if (alive.Alive())
            MouseEnter();
        return;
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        if (OnMouseLeave && alive.Alive())
            OnMouseLeave(this);
        if (alive.Alive())
            MouseLeave();
        return;
    case WM_LBUTTONUP:
        LeftButtonUp(Message);
        return;
    case WM_LBUTTONDOWN: {
        // MouseDown may have started the repeat timer before something in the press threw.
        // Stopping it here keeps a failed press from clicking on by itself.
        const plat::TUndoOnThrow undo([&] {
            if (alive.Alive() && FRepeatTimer)
                FRepeatTimer->SetEnabled(false);
        });
        TCustomControl::WndProc(Message);
    }
        return;
    case CM_BUTTONPRESSED:
        ButtonPressed(Message);
        return;
    case WM_GETDLGCODE:
        // Arrow keys are claimed when someone listens for them; otherwise the inherited answer
        // applies and a dialog can use them to move the focus.
        if (OnInternalKeyDown) {
            Message.Result = DLGC_WANTARROWS;
            return;
        }
        break;
    case CM_DIALOGKEY:
        if (((Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && Cancel))
            && KeyDataToShiftState(Message.LParam) == 0 && CanFocus()) {
            Message.Result = 1;
            PerformClick();
            // The dialog key may come without this button having the focus, so no KeyUp need
            // follow to let it up.
            if (alive.Alive() && FGroupIndex == 0)
                FState = TDizButtonState::absUp;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        if (DialogChar(Message))
            return;
        break;
    case CM_FOCUSCHANGED: {
        auto* focused = reinterpret_cast<TControl*>(Message.LParam);
        // When the focus goes to another glow button, that one takes over Return; when it goes to
        // a different kind of control, the button marked Default answers it.
        FActive = dynamic_cast<TDizCustomGlowButton*>(focused) ? focused == this : Default;
        break;
    }
    case CN_COMMAND:
        if (HiWord(Message.WParam) == BN_CLICKED) {
            Click();
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        TCustomControl::WndProc(Message);
        if (!alive.Alive())
            return;
        FDown = false;
        FState = TDizButtonState::absDisabled;
        Invalidate();
        return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        if (!alive.Alive())
            return;
        if (FAutoSize)
            UpdateSize();
        Invalidate();
        return;
    case CM_HINTSHOW:
        // A WParam of 1 marks a request for the short-cut hint rather than the ordinary one, with
        // LParam 1 to show it and 0 to hide it.
        if (Message.WParam == 1) {
            if (Message.LParam == 1)
                ShowShortCutHint();
            else if (Message.LParam == 0)
                HideShortCutHint();
            Message.Result = 1;
        }
        break;
    default:
        break;
    }
    TCustomControl::WndProc(Message);
}

// ---- Life cycle, links and copies

void TDizCustomGlowButton::Loaded()
{
    TCustomControl::Loaded();
    // Runs after the inherited Loaded has ended the loading state, so SetDown no longer records
    // the value and UpdateSize is free to measure.
    if (FInitialDown != FDownChecked)
        SetDown(FInitialDown);
    if (FAutoSize)
        UpdateSize();
}

void TDizCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // Separate tests rather than an else chain, since one image list may serve as several of the
    // three and each field holding it must be cleared.
    if (AComponent == FImages)
        FImages = nullptr;
    if (AComponent == FDisabledImages)
        FDisabledImages = nullptr;
    if (AComponent == FHotImages)
        FHotImages = nullptr;
    if (AComponent == FDropDownMenu)
        FDropDownMenu = nullptr;
}

std::unique_ptr<TControlActionLink> TDizCustomGlowButton::CreateActionLink()
{
    return std::make_unique<TDizGlowButtonActionLink>(this);
}

void TDizCustomGlowButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TCustomControl::ActionChange(Sender, CheckDefaults);
    if (const auto* action = dynamic_cast<const TCustomAction*>(Sender)) {
        if (CheckDefaults || FGroupIndex == 0)
            SetGroupIndex(action->GroupIndex());
        auto* link = dynamic_cast<TDizGlowButtonActionLink*>(ActionLink());
        // The index is written straight to the field, without the UpdateSize that SetImageIndex
        // would bring; the measuring is done once at the end, after group and Down are set too.
        if (!link || link->TakeImageIndex(action->ImageIndex()))
            FImageIndex = action->ImageIndex();
        // Comes after the group index, because SetDown builds its rule from FGroupIndex.
        SetDown(action->Checked());
    }
    if (FAutoSize && Parent())
        MeasureAndResize();
    Invalidate();
}

void TDizCustomGlowButton::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TDizCustomGlowButton*>(Source);
    // A source of another type is ignored and leaves this button as it was.
    if (!s)
        return;
    auto* src = const_cast<TDizCustomGlowButton*>(s);
    SetAlign(s->Align());
    // Taking the action can bring its own values along, so it comes before the caption, images and
    // Down, which then end up as the source has them.
    SetAction(s->Action());
    SetAnchors(s->Anchors());
    SetAntiAlias(s->FAntiAlias);
    SetAutoSize(s->FAutoSize);
    SetBorderStyle(s->FBorderStyle);
    Cancel = s->Cancel;
    SetCaption(s->Caption());
    Default = s->Default;
    // The font is copied when the source has one of its own; a source that uses its parent's font
    // passes on that choice through SetParentFont below.
    if (!s->ParentFont())
        Font()->Assign(*src->Font());
    SetImageIndex(s->FImageIndex);
    SetImages(s->FImages);
    SetDisabledImages(s->FDisabledImages);
    FDisabledPicture->Assign(s->FDisabledPicture.get());
    FocusType = s->FocusType;
    SetHotImages(s->FHotImages);
    FHotPicture->Assign(s->FHotPicture.get());
    FDownPicture->Assign(s->FDownPicture.get());
    SetMarginVert(s->FMarginVert);
    SetMarginHorz(s->FMarginHorz);
    ModalResult = s->ModalResult;
    SetNotes(s->FNotes);
    FNotesFont.Assign(s->FNotesFont);
    FOfficeHint->Assign(s->FOfficeHint.get());
    SetParentFont(s->ParentFont());
    FPicture->Assign(s->FPicture.get());
    SetPosition(s->FPosition);
    InitRepeatPause = s->InitRepeatPause;
    RepeatPause = s->RepeatPause;
    RepeatClick = s->RepeatClick;
    SetRounded(s->FRounded);
    ShortCutHint = s->ShortCutHint;
    ShortCutHintPos = s->ShortCutHintPos;
    SetShowCaption(s->FShowCaption);
    SetShowDisabled(s->FShowDisabled);
    SetSpacing(s->FSpacing);
    SetTransparent(s->FTransparent);
    SetTrimming(s->FTrimming);
    SetWordWrap(s->FWordWrap);
    ShowHint = s->ShowHint;
    SetTabStop(s->TabStop());
    SetVisible(s->Visible());
    // Goes through SetDown like any other change, so the group rule of this button, not that of
    // the source, applies to it.
    SetDown(s->Down());
}
