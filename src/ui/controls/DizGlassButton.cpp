/*
 * Turns mouse, keyboard and group messages into the pressed, down and hover state of a glass
 * button and paints its face from that state. WndProc sorts the messages; a left press starts a
 * drag that MouseMove tracks and LeftButtonUp ends, toggling Down before the base class raises the
 * click. Buttons with the same group index keep each other exclusive through a broadcast that
 * ButtonPressed answers. Painting first brings FState into line with Enabled and Down, then draws
 * the body with GDI+ and lays picture and caption on top. User handlers may free the button, so
 * several paths check a TAliveGuard before touching it again.
 */
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizGlassButtonActionLink.h"

#include "ui/controls/GlassButtonContent.h"
#include "ui/controls/GroupedDown.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "ui/foundation/DizGDIP.h"

using namespace plat;

namespace {

// A fill colour at an alpha; system colours are resolved first (their raw value would give a
// near-black fill).
ARGB Fill(TColor color, Byte alpha)
{
    // A TColor holds red in its lowest byte. The default glow 0xFFBD8D therefore splits into red
    // 0x8D, green 0xBD and blue 0xFF, a light blue.
    const auto c = static_cast<COLORREF>(ColorToRGB(color));
    return ArgbFromBytes(alpha, static_cast<Byte>(GetRValue(c)), static_cast<Byte>(GetGValue(c)),
        static_cast<Byte>(GetBValue(c)));
}

void Outline(TGPGraphics& g, const TFigure& figure, TColor color)
{
    TGPPen pen(ColorToArgb(color), 1.0f);
    const auto path = MakeGPPath(figure);
    g.DrawPath(&pen, path.get());
}

} // namespace

TDizCustomGlassButton::TDizCustomGlassButton(TComponent* AOwner)
    : TCustomControl(AOwner)
    , FOfficeHint(std::make_unique<TDizHintInfo>())
    , FIPictureDown(std::make_unique<TDizGPPicture>())
    , FIPictureDisabled(std::make_unique<TDizGPPicture>())
    , FIPicture(std::make_unique<TDizGPPicture>())
{
    SetAccessibleButton(true); // read as a button, named by its caption
    SetBounds(0, 0, 100, 32);
    SetParentFont(true);
    Font()->SetName("Tahoma");
    ShowHint = false;
    SetTabStop(true);
    // SetPicture only assigns into the existing object and asks for no repaint itself, so the
    // repaint has to come through this handler. Capturing this is sound as long as the button owns
    // the picture.
    FIPicture->OnChange = [this](TObject*) { Invalidate(); };
    FIPictureDisabled->OnChange = [this](TObject*) { Invalidate(); };
}

TDizCustomGlassButton::~TDizCustomGlassButton()
{
    // The pointer is set only while a key tip exists; HideShortCutHint clears it after freeing the
    // window, so the window is not freed twice.
    if (FShortCutHint)
        Free(FShortCutHint);
}

void TDizCustomGlassButton::Click()
{
    TCustomControl::Click();
}

void TDizCustomGlassButton::SetCornerRadius(int Value)
{
    // A negative radius is ignored and the old one kept; zero is accepted.
    if (Value < 0)
        return;
    Store(FCornerRadius, Value);
}

void TDizCustomGlassButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp)
        return;
    FAllowAllUp = Value;
    // The broadcast carries the new value to the rest of the group: ButtonPressed copies
    // AllowAllUp from the sender.
    UpdateExclusive();
}

void TDizCustomGlassButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    // Stored before the broadcast, so the message goes to the new group. If this button is down, a
    // button already down there comes up.
    FGroupIndex = Value;
    UpdateExclusive();
}

void TDizCustomGlassButton::SetDown(bool Value)
{
    // While the form is loading, the group index and style may not have been read yet, so the
    // wanted value is also remembered and Loaded applies it again if it did not take effect.
    if (ComponentState().csLoading)
        FInitialDown = Value;
    const TDownRule rule { FStyle == TGlassToolButtonStyle::tasButton,
        FStyle == TGlassToolButtonStyle::tasCheck, FGroupIndex, FAllowAllUp, true };
    // The shared rule decides whether the change is allowed and updates FDown and FState; the
    // callback lets it tell the group.
    SetGroupedDown(*this, Value, rule, FDown, FState, [this] { UpdateExclusive(); });
}

void TDizCustomGlassButton::UpdateExclusive()
{
    BroadcastButtonPressed(this, FGroupIndex);
}

// Answers another button's broadcast, with the group in WParam and the sender in LParam. With A
// down in group 3, pressing B sends 3, and A finds the sender down and itself down, so it comes
// up.
void TDizCustomGlassButton::ButtonPressed(TMessage& Message)
{
    if (static_cast<int>(Message.WParam) != FGroupIndex)
        return;
    auto* sender = dynamic_cast<TDizCustomGlassButton*>(reinterpret_cast<TControl*>(Message.LParam));
    if (!sender || sender == this)
        return;
    if (sender->Down() && FDown) {
        // The fields are written directly, not through SetDown, which would apply the group rule
        // again and could start another broadcast.
        FDown = false;
        FState = TDizButtonState::absUp;
        if (auto* action = dynamic_cast<TCustomAction*>(Action()))
            action->SetChecked(false);
        Invalidate();
    }
    FAllowAllUp = sender->AllowAllUp();
}

std::unique_ptr<TControlActionLink> TDizCustomGlassButton::CreateActionLink()
{
    return std::make_unique<TDizGlassButtonActionLink>(this);
}

void TDizCustomGlassButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TCustomControl::ActionChange(Sender, CheckDefaults);
    if (const auto* action = dynamic_cast<const TCustomAction*>(Sender))
        if (CheckDefaults || FGroupIndex == 0)
            SetGroupIndex(action->GroupIndex());
}

void TDizCustomGlassButton::Loaded()
{
    TCustomControl::Loaded();
    // Runs after the inherited Loaded, when the group index and style are in place.
    if (FInitialDown != FDown)
        SetDown(FInitialDown);
    // Without a handler a quick second click is an ordinary click.
    if (!OnDblClick)
        SetDoubleClicks(false);
}

bool TDizCustomGlassButton::InsideForState(int X, int Y) const
{
    // The bottom edge row counts as inside, the right edge column does not.
    return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TDizCustomGlassButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The inherited call runs the user's OnMouseDown, which may free the button, so no member may
    // be read before the guard has been asked.
    TAliveGuard alive(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive.Alive() || Button != TMouseButton::mbLeft || !Enabled() || ComponentState().csDesigning)
        return;
    FMouseDownInControl = true;
    // A button that is already down keeps its state during the press; only one that is up changes
    // to absDown.
    if (!FDown) {
        FState = TDizButtonState::absDown;
        Invalidate();
    }
    if (FStyle == TGlassToolButtonStyle::tasCheck) {
        FState = TDizButtonState::absDown;
        Repaint();
    }
    if (TabStop() && CanFocus())
        SetFocus();
    // From here MouseMove follows the pressed look and LeftButtonUp treats the release as the end
    // of a press that began on this button.
    FDragging = true;
}

void TDizCustomGlassButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning)
        return;
    if (FDragging) {
        // While dragging, a button that is up shows absDown inside and absUp outside, so sliding
        // off lifts it. One that is down stays absExclusive in both places, except a check button,
        // which stays absDown.
        TDizButtonState state = FDown ? TDizButtonState::absExclusive : TDizButtonState::absUp;
        if (InsideForState(X, Y))
            state = FDown ? TDizButtonState::absExclusive : TDizButtonState::absDown;
        if (FStyle == TGlassToolButtonStyle::tasCheck && FDown)
            state = TDizButtonState::absDown;
        if (state != FState) {
            FState = state;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        // Catches up when the hover flag is off although the pointer is moving here, for example
        // after a release has cleared it.
        CheckMouseInControl();
    }
}

// Settles the button's own state first and passes the message on last, so an OnClick handler
// already sees the new Down value.
void TDizCustomGlassButton::LeftButtonUp(TMessage& Message)
{
    if (ComponentState().csDesigning) {
        TCustomControl::WndProc(Message);
        return;
    }
    FMouseDownInControl = false;
    Invalidate();
    if (FDragging) {
        FDragging = false;
        const bool inside = InsideForState(LoWordSigned(Message.LParam), HiWordSigned(Message.LParam));
        if (FGroupIndex == 0) {
            FState = TDizButtonState::absUp;
            FMouseInControl = false;
            if (FStyle == TGlassToolButtonStyle::tasCheck) {
                SetDown(!FDown);
                // This is only for the moment: if the check is now down, NormalizeState turns it
                // into absDown at the next paint.
                FState = TDizButtonState::absUp;
            }
            if (inside && FState != TDizButtonState::absDown && FState != TDizButtonState::absExclusive)
                Invalidate();
        } else if (inside) {
            // A grouped button toggles only when released inside. Pressed and then released
            // outside, it keeps its old Down value.
            SetDown(!FDown);
            if (FDown)
                Repaint();
        } else if (FDown) {
            FState = TDizButtonState::absExclusive;
            Repaint();
        }
        // Works out the hover flag afresh from the real pointer position. This can raise
        // OnMouseEnter again with no OnMouseLeave in between, so handlers must not count on strict
        // pairs.
        CheckMouseInControl();
    }
    // The class library's release: the click (when the press began here and ends inside), then
    // OnMouseUp. A handler may free the button.
    TAliveGuard alive(this);
    TCustomControl::WndProc(Message);
    if (alive.Alive())
        Invalidate();
}

void TDizCustomGlassButton::MouseEnter()
{
    if (ComponentState().csDesigning)
        return;
    // The host tells every leave, so a resting pointer costs nothing: no poll runs.
    FMouseInControl = true;
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TDizCustomGlassButton::MouseLeave()
{
    if (ComponentState().csDesigning)
        return;
    FMouseInControl = false;
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TDizCustomGlassButton::CheckMouseInControl()
{
    if (!Enabled())
        return;
    // Compares the control found under the pointer with this one, so a control lying on top counts
    // as having left. A disabled button keeps its last hover flag.
    if (FindDragTarget(GetCursorPos(), true) == this)
        MouseEnter();
    else
        MouseLeave();
}

void TDizCustomGlassButton::KeyPress(char& Key)
{
    TAliveGuard alive(this);
    TCustomControl::KeyPress(Key);
    // Key is tested after the inherited call because OnKeyPress receives it by reference: a
    // handler that changes the space to something else suppresses the click. Enter does not click
    // here but through CM_DIALOGKEY.
    if (alive.Alive() && Key == ' ')
        Click();
}

void TDizCustomGlassButton::DoEnter()
{
    TCustomControl::DoEnter();
    // The focus rectangle depends on Focused, so gaining or losing the focus needs a repaint.
    Invalidate();
}

void TDizCustomGlassButton::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}

void TDizCustomGlassButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TCustomControl::WndProc(Message);
        MouseEnter();
        return;
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        MouseLeave();
        return;
    case WM_LBUTTONUP:
        LeftButtonUp(Message);
        return;
    case CM_BUTTONPRESSED:
        ButtonPressed(Message);
        return;
    case CM_DIALOGKEY:
        // Enter clicks only while this button has the focus and no modifier key is held. Result is
        // set before Click, since the handler may free the button and nothing may be touched
        // afterwards.
        if (Message.WParam == VK_RETURN && FActive && KeyDataToShiftState(Message.LParam) == 0
            && CanFocus()) {
            Message.Result = 1;
            Click();
            return;
        }
        break;
    case CM_DIALOGCHAR:
        // The accelerator is the letter marked with an ampersand in the caption, so "&Save"
        // answers to S even when the focus is elsewhere.
        if (IsAccel(static_cast<unsigned>(Message.WParam), Caption()) && CanFocus()) {
            Message.Result = 1;
            Click();
            return;
        }
        break;
    case CN_COMMAND:
        if (HiWord(Message.WParam) == BN_CLICKED) {
            Click();
            return;
        }
        break;
    case CM_FOCUSCHANGED:
        TCustomControl::WndProc(Message);
        // LParam is the control that now has the focus, so FActive goes off as soon as another one
        // receives it.
        FActive = reinterpret_cast<TControl*>(Message.LParam) == this;
        return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED: {
        TAliveGuard alive(this);
        TCustomControl::WndProc(Message);
        if (alive.Alive())
            Invalidate();
        return;
    }
    case CM_HINTSHOW:
        // WParam 1 marks a key tip request, where LParam 1 shows the tip and 0 hides it. Other
        // values are ordinary hint messages, left to the base class.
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

void TDizCustomGlassButton::ShowShortCutHint()
{
    if (!Parent())
        return;
    // A button without a key tip shows no box: nothing typed could run it.
    if (FShortCutHintText.empty()) {
        HideShortCutHint();
        return;
    }
    // The window is reused if it is still there, so two shows in a row do not leave a second box
    // behind. It is hidden until it has its text and place.
    if (!FShortCutHint) {
        FShortCutHint = new TShortCutHintWindow(this);
        FShortCutHint->Hide();
    }
    FShortCutHint->SetCaption(FShortCutHintText);
    const TPoint p = ClientToScreen({ 0, 0 });
    // If no position comes back, the box is shown with the bounds it already has.
    if (const auto at = GlassShortCutHintPlace(
            FShortCutHintPos, p, Width(), Height(), FShortCutHint->Width(), FShortCutHint->Height()))
        FShortCutHint->SetBounds(at->X, at->Y, FShortCutHint->Width(), FShortCutHint->Height());
    FShortCutHint->Show();
}

void TDizCustomGlassButton::HideShortCutHint()
{
    if (!FShortCutHint)
        return;
    FShortCutHint->Hide();
    Free(FShortCutHint);
    FShortCutHint = nullptr;
}

// A disabled button without a disabled picture takes the first branch and uses the normal one. The
// pressed picture needs the button held with the pointer over it, or Down, and falls back to the
// normal picture when empty. The result is borrowed from the button.
TDizGPPicture* TDizCustomGlassButton::CurrentPicture()
{
    TDizGPPicture* picture = nullptr;
    if (Enabled() || FIPictureDisabled->Empty()) {
        const bool pressed = (FMouseDownInControl && FMouseInControl) || FDown;
        picture = pressed && !FIPictureDown->Empty() ? FIPictureDown.get() : FIPicture.get();
    } else {
        picture = FIPictureDisabled.get();
    }
    return picture->Empty() ? nullptr : picture;
}

// Called from Paint, so FState catches up with a change of Enabled at the next repaint, not at
// once.
void TDizCustomGlassButton::NormalizeState()
{
    if (Enabled()) {
        if (FState == TDizButtonState::absDisabled)
            FState = FDown && FGroupIndex != 0 ? TDizButtonState::absExclusive : TDizButtonState::absUp;
    } else {
        FState = TDizButtonState::absDisabled;
        // Ending the drag here means that a release arriving after the button was disabled no
        // longer toggles it.
        FDragging = false;
    }
    // Comes last so that it overrides the cases above: a checked button looks pressed even when
    // disabled.
    if (FStyle == TGlassToolButtonStyle::tasCheck && FDown)
        FState = TDizButtonState::absDown;
}

void TDizCustomGlassButton::Paint()
{
    NormalizeState();
    // The parent's picture and any glass button below this one are already on the surface: the
    // host composes siblings in their stacking order before it paints this control.
    DrawButton(*Canvas());
}

void TDizCustomGlassButton::DrawButton(TCanvas& ACanvas)
{
    TDizGPPicture* picture = CurrentPicture();
    {
        // The inner scope destroys the GDI+ object before DrawButtonContent uses the same canvas,
        // because mixing GDI and GDI+ on a surface needs the GDI+ drawing to be finished first.
        TGPGraphics graphics(ACanvas.Handle());
        graphics.SetSmoothingMode(plat::gdip::SmoothingModeAntiAlias);
        DrawBody(graphics);
    }
    TButtonContent content;
    content.R = Rect(0, 0, ClientWidth(), ClientHeight());
    content.Caption = Caption();
    content.Picture = picture;
    content.ShowCaption = FShowCaption;
    content.Font = Font();
    content.Layout = FLayout;
    content.Enabled = Enabled();
    content.Focused = Focused() && FShowFocusRect;
    content.AntiAlias = FAntiAlias;
    content.CornerRadius = FCornerRadius;
    content.Shape = FButtonShape;
    content.Direction = FButtonDirection;
    DrawButtonContent(ACanvas, content);
}

void TDizCustomGlassButton::DrawBody(TGPGraphics& Graphics)
{
    const int W = ClientWidth(), H = ClientHeight();
    const TGlassBodyGeometry geo = GlassBodyGeometry(W, H, FButtonShape);
    const bool curved = FButtonShape == TButtonShape::btsCurvedRectangle;
    // Fill, glow clip and inner frame all take their figure from here, so their edges coincide.
    auto bodyFigure = [&] {
        return curved ? CreateCurvedRectPath(geo.Inner, FButtonDirection)
                      : CreateRoundRectPath(geo.Inner, FCornerRadius);
    };

    Outline(Graphics,
        curved ? CreateCurvedRectPath(geo.Outer, FButtonDirection)
               : CreateRoundRectPath(geo.Outer, FCornerRadius),
        FOuterBorderColor);

    const auto body = MakeGPPath(bodyFigure());
    if (FBackgroundColor != clNone) {
        TGPSolidBrush opaque(Fill(FBackgroundColor, 255));
        Graphics.FillPath(&opaque, body.get());
    }
    // Alpha 127 is about half. Over an opaque white background a black body comes out as 255 x 128
    // / 255 = 128, a middle grey.
    TGPSolidBrush glass(Fill(FBackColor, 127));
    Graphics.FillPath(&glass, body.get());

    // FMouseDownInControl is cleared only by the release, so the glow stays while the button is
    // held, even after the pointer has slid off.
    if (FMouseDownInControl || FDown || FState == TDizButtonState::absDown
        || FState == TDizButtonState::absExclusive) {
        const auto clipPath = MakeGPPath(bodyFigure());
        TGPRegion region(clipPath.get());
        Graphics.SetClip(&region, CombineMode::CombineModeReplace);
        const auto ellipse = MakeGPPath(CreateGlowEllipsePath(Rect(1, 1, W - 3, H - 3)));
        TGPPathGradientBrush glow(ellipse.get());
        glow.SetCenterColor(Fill(FGlowColor, 173));
        // The rim uses the same colour at alpha 0, so the glow fades out from alpha 173 in the
        // centre without shifting in hue. One surround colour serves the whole rim.
        ARGB surround = Fill(FGlowColor, 0);
        int count = 1;
        glow.SetSurroundColors(&surround, count);
        Graphics.FillPath(&glow, ellipse.get());
        // Without this reset the shine, the symbol and the inner frame would be cut by the body's
        // clip as well.
        Graphics.ResetClip();
    }

    // GDI+ cannot build a linear gradient on a rectangle without width or height. A client width
    // of 3 gives 0 and skips the shine; 4 is the first that draws it. It runs from 60% opacity
    // (153 / 255) at the top to 20% (51 / 255).
    if (W - 3 > 0 && geo.ShineHeight > 0) {
        const auto shine = MakeGPPath(curved ? CreateCurvedShinePath(geo.Shine, FButtonDirection)
                                             : CreateTopRoundedRectPath(geo.Shine, FCornerRadius));
        const TBoxF& g = geo.ShineGradient;
        TGPLinearGradientBrush brush(GPRectFFromXYWH(g.X, g.Y, g.W, g.H), Fill(FShineColor, 153),
            Fill(FShineColor, 51), LinearGradientMode::LinearGradientModeVertical);
        Graphics.FillPath(&brush, shine.get());
    }

    // Setting the symbol colour to clNone also turns off a custom symbol, so the event is not
    // raised then.
    if (FBackGroundSymbolColor != clNone && FBackGroundSymbol != TBackGroundSymbol::bsNone)
        DrawSymbol(Graphics);

    Outline(Graphics, bodyFigure(), FInnerBorderColor);
}

void TDizCustomGlassButton::DrawSymbol(TGPGraphics& Graphics)
{
    const int W = ClientWidth(), H = ClientHeight();
    if (FBackGroundSymbol == TBackGroundSymbol::bsCustom) {
        DoCustomBackgroundSymbol(Graphics, Rect(0, 0, W - 1, H - 1));
        return;
    }
    const ARGB color = Fill(FBackGroundSymbolColor, 160);
    TGPSolidBrush brush(color);
    for (const TSymbolPart& part : BackGroundSymbolParts(FBackGroundSymbol, W, H)) {
        using K = TSymbolPart::Kind;
        switch (part.kind) {
        case K::ArrowLine: {
            TGPPen pen(color, part.penWidth);
            // Only the end cap is set, so the arrow head sits at (x2, y2) and the order of the two
            // points gives its direction.
            pen.SetEndCap(plat::gdip::LineCapArrowAnchor);
            Graphics.DrawLine(&pen, part.x1, part.y1, part.x2, part.y2);
            break;
        }
        case K::Line: {
            TGPPen pen(color, part.penWidth);
            Graphics.DrawLine(&pen, part.x1, part.y1, part.x2, part.y2);
            break;
        }
        case K::FillPolygon:
        case K::OutlinePolygon: {
            std::vector<TGPPoint> points;
            for (const TPoint& p : part.points)
                points.push_back({ p.X, p.Y });
            if (part.kind == K::FillPolygon) {
                Graphics.FillPolygon(&brush, points.data(), static_cast<int>(points.size()));
            } else {
                TGPGraphicsPath path;
                // AddPolygon closes the figure, so the outline also gets the edge from the last
                // point back to the first.
                path.AddPolygon(points.data(), static_cast<int>(points.size()));
                TGPPen pen(color, part.penWidth);
                Graphics.DrawPath(&pen, &path);
            }
            break;
        }
        case K::FillRect:
            Graphics.FillRectangle(&brush, part.box.X, part.box.Y, part.box.W, part.box.H);
            break;
        case K::FillEllipse:
            Graphics.FillEllipse(&brush, part.box.X, part.box.Y, part.box.W, part.box.H);
            break;
        }
    }
}

// The handler draws on the same graphics object that the inner frame uses next, so a clip or
// transform it sets must be undone before it returns. With no handler nothing is drawn.
void TDizCustomGlassButton::DoCustomBackgroundSymbol(TGPGraphics& Graphics, const TRect& Rect)
{
    if (OnCustomBackgroundSymbol)
        OnCustomBackgroundSymbol(this, Rect, Graphics);
}
