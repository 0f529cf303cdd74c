// The ribbon form's frame: its modes, the client rectangle each leaves, the edges' hit tests, the
// pager's hide state by width, the switch between ribbon and dock panel, and scaling.
#include "ui/ribbon/form/ZuzAdirAdoForm.h"

#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Canvas.h"
#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/ControlWalks.h"
#include "platform/forms/CustomControl.h"

#include <cmath>

namespace {

// The window's own surface behind every other child: the frame lines and the size grip.
class TRibbonFormSurface : public plat::TCustomControl {
public:
    explicit TRibbonFormSurface(TZuzAdirAdoForm* Form)
        : plat::TCustomControl(Form)
        , FForm(Form)
    {
    }
    // A press on the frame is the form's to answer.
    int HitTest(int, int) const override { return plat::HTTRANSPARENT; }

protected:
    void Paint() override { FForm->PaintFrame(*Canvas()); }

private:
    TZuzAdirAdoForm* FForm;
};

// Rounds to the nearest pixel with halves away from zero: 3 at a scale of 1.5 is 4.5 and becomes
// 5.
int ScaledPixels(double Pixels)
{
    return static_cast<int>(std::lround(Pixels * RibbonDPIScale()));
}

} // namespace

// The surface exists and the frame style is set before the self hook goes in, so these first steps
// do not call back into BoundsChanged through it.
TZuzAdirAdoForm::TZuzAdirAdoForm(plat::TComponent* AOwner, TCreation How)
    : plat::TForm(AOwner)
{
    LeftButtonDown = [] { return plat::IsLeftMouseButtonDown(); };
    FSurface = new TRibbonFormSurface(this);
    FSurface->SetParent(this);
    // Kept out of alignment because aligned children get the client rectangle that
    // AdjustClientRect shrinks, and the surface has to cover the border outside it. PlaceSurface
    // sizes it by hand.
    FSurface->SetAlign(plat::TAlign::alNone);
    FBorderWidth = How == TCreation::Create ? 2 : 0;
    ApplyFrameStyle();
    FSelfHook.Hook(this);
    FSelfHook.AfterBoundsChange = [this](plat::TObject*) { BoundsChanged(); };
    // Maximizing changes the border thickness in AdjustClientRect, so the children must be laid
    // out again.
    FSelfHook.AfterWindowStateChange = [this](plat::TObject*) {
        PlaceSurface();
        Realign();
    };
    InitColorTones();
}

TZuzAdirAdoForm::~TZuzAdirAdoForm()
{
    // The hook's callbacks capture this, so they are removed before anything else is torn down.
    FSelfHook.Unhook();
    MarkDestroying();
}

void TZuzAdirAdoForm::Loaded()
{
    plat::TForm::Loaded();
    FInitBorderStyle = BorderStyle();
    // A form built in code gets its pager after the constructor adopted the last scheme.
    if (FItones && !FDoSetMetro)
        if (TZuzAdirAdoPager* pager = FirstPager())
            pager->SetColorTones(MetroTones());
    // A scheme set while loading is applied once the loading is over, from the message loop.
    if (FDoSetMetro && HandleAllocated())
        plat::PostMessage(Handle(), RibbonMessages().TBSetMetro, 1, 0);
}

// The self hook may report the same change too; BoundsChanged compares with FLastBounds, so the
// second report has no effect.
void TZuzAdirAdoForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    plat::TForm::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A hidden window hears of its new size only once shown: act on it now.
    BoundsChanged();
}

void TZuzAdirAdoForm::WndProc(plat::TMessage& Message)
{
    const TRibbonMessages& m = RibbonMessages();
    if (IsRibbonMessage(Message.Msg, m.TBSetMetro)) {
        // Cleared first, so TonesPending already answers false while SetColorTones runs.
        FDoSetMetro = false;
        SetColorTones(MetroTones());
    } else if (IsRibbonMessage(Message.Msg, m.TBSetOffice2013)) {
        FDoSetMetro = false;
        SetColorTones(Office2013Tones());
    }
    plat::TForm::WndProc(Message);
}

TZuzAdirAdoPager* TZuzAdirAdoForm::FirstPager() const
{
    return plat::FindChild<TZuzAdirAdoPager>(*this);
}

// Searches from the end of the child list. With a single pager it gives the same one as
// FirstPager; with several, the caption colour comes from the last and the hide state goes to the
// first.
TZuzAdirAdoPager* TZuzAdirAdoForm::LastPager() const
{
    for (int i = ControlCount() - 1; i >= 0; --i)
        if (auto* pager = dynamic_cast<TZuzAdirAdoPager*>(Controls(i)))
            return pager;
    return nullptr;
}

std::optional<plat::TColor> TZuzAdirAdoForm::PagerCaptionTextColor() const
{
    TZuzAdirAdoPager* pager = LastPager();
    if (!pager || !pager->CurrentToolBarStyler())
        return std::nullopt;
    return pager->CurrentToolBarStyler()->CaptionAppearance().CaptionTextColor();
}

bool TZuzAdirAdoForm::UsesSingleBorder() const
{
    // Without a glass frame the own frame is always a painted one: the window manager draws none.
    return FSubClassAsRibbon && !FItones;
}

// Leaves the border style untouched in tones mode. Otherwise the ribbon frame has no system border
// and the plain one is sizeable.
void TZuzAdirAdoForm::ApplyFrameStyle()
{
    if (FItones)
        return;
    SetBorderStyle(FSubClassAsRibbon ? plat::TFormBorderStyle::bsNone : plat::TFormBorderStyle::bsSizeable);
}

void TZuzAdirAdoForm::ApplySingleBorder(bool)
{
    ApplyFrameStyle();
    Relayout();
}

// Has no test for an unchanged value, so a switch to the ribbon relayouts the form even though the
// flag starts out true.
void TZuzAdirAdoForm::SetSubclassAsRibbon(bool Value)
{
    FSubClassAsRibbon = Value;
    ApplyFrameStyle();
    Relayout();
}

void TZuzAdirAdoForm::SetSingleBorder(bool Value)
{
    FSingleBorder = Value;
    ApplySingleBorder(Value);
}

void TZuzAdirAdoForm::SetThickBorder(bool Value)
{
    if (Value == FThickBorder)
        return;
    FThickBorder = Value;
    Relayout();
}

void TZuzAdirAdoForm::SetSizeGrip(bool Value)
{
    if (Value == FSizeGrip)
        return;
    FSizeGrip = Value;
    Relayout();
}

// The grip's colour takes no room, so a repaint of the surface is enough here, while turning the
// grip on or off needs a full Relayout.
void TZuzAdirAdoForm::SetSizeGripColor(plat::TColor Value)
{
    if (Value == FSizeGripColor)
        return;
    FSizeGripColor = Value;
    FSurface->Invalidate();
}

// Scaling happens when the property is switched on, and switching it off does not scale back.
// While loading or designing just the value is stored.
void TZuzAdirAdoForm::SetAutoScale(bool Value)
{
    if (Value == FAutoScale)
        return;
    FAutoScale = Value;
    if (!Value || ComponentState().csLoading || ComponentState().csDesigning)
        return;
    if (Scaled)
        Scaled = false;
    const int screen = plat::Screen().PixelsPerInch();
    // ScaleBy takes the new and the old density: from 96 to 144 a width of 200 becomes 300. Equal
    // densities need no scaling.
    if (PixelsPerInch() != screen)
        ScaleBy(screen, PixelsPerInch());
}

void TZuzAdirAdoForm::AdjustClientRect(plat::TRect& Rect)
{
    plat::TForm::AdjustClientRect(Rect);
    if (!FSubClassAsRibbon && !FItones)
        return;
    // The top is left alone in tones mode. From 0, 0, 800, 600 the children get 2 to 798 across
    // and end at 598, or at 584 with the size grip.
    if (FItones) {
        Rect.Left += 2;
        Rect.Right -= 2;
        Rect.Bottom -= FSizeGrip ? 16 : 2;
        return;
    }
    if (!UsesSingleBorder())
        return;
    const bool maximized = WindowState() == plat::TWindowState::wsMaximized;
    // A thick border is 3 scaled pixels, 5 at a scale of 1.5, but a maximized window drops back to
    // 1.
    const int d = FThickBorder && !maximized ? ScaledPixels(3) : 1;
    Rect.Left += d;
    Rect.Top += d;
    Rect.Right -= d;
    Rect.Bottom -= d;
}

int TZuzAdirAdoForm::HitTest(int X, int Y) const
{
    const int inherited = plat::TForm::HitTest(X, Y);
    // A sizeable border brings its own edges, and a maximized or minimized window is not resized
    // by them, so the inherited answer stands.
    if ((!FSubClassAsRibbon && !FItones) || BorderStyle() == plat::TFormBorderStyle::bsSizeable
        || WindowState() != plat::TWindowState::wsNormal)
        return inherited;
    const int w = Width(), h = Height();
    // Later tests override earlier ones, so the corners must come last. In an 800 by 600 window
    // the point 790, 590 is first right, then bottom, and ends as bottom right; 10, 1 starts as
    // top and ends as top left. The left and top bands are 3 pixels wide, while the right one
    // starts at 789.
    int hit = inherited;
    if (Y < 3)
        hit = plat::HTTOP;
    if (X < 3)
        hit = plat::HTLEFT;
    if (X > w - 12)
        hit = plat::HTRIGHT;
    if (Y > h - 12)
        hit = plat::HTBOTTOM;
    if (X > w - 20 && Y > h - 20)
        hit = plat::HTBOTTOMRIGHT;
    if (X < 20 && Y < 20)
        hit = plat::HTTOPLEFT;
    if (X > w - 20 && Y < 20)
        hit = plat::HTTOPRIGHT;
    if (X < 20 && Y > h - 20)
        hit = plat::HTBOTTOMLEFT;
    return hit;
}

void TZuzAdirAdoForm::BoundsChanged()
{
    const plat::TRect now = plat::Bounds(Left(), Top(), Width(), Height());
    if (now == FLastBounds)
        return;
    const bool moved = FLastBounds.Left != now.Left || FLastBounds.Top != now.Top;
    // Stored before the steps below because CheckSnapToTop may maximize the window, which changes
    // the bounds and leads back in here.
    FLastBounds = now;
    CheckHideState();
    PlaceSurface();
    if (moved)
        CheckSnapToTop();
}

void TZuzAdirAdoForm::CheckHideState()
{
    if (ComponentState().csDesigning)
        return;
    TZuzAdirAdoPager* pager = FirstPager();
    if (!pager)
        return;
    // Exactly at HideStateWidth nothing changes: 299 hides the pager, 301 shows it again, and 300
    // keeps whatever state it had.
    if (Width() < HideStateWidth && !pager->HideState())
        pager->SetHideState(true);
    else if (Width() > HideStateWidth && pager->HideState())
        pager->SetHideState(false);
}

void TZuzAdirAdoForm::CheckSnapToTop()
{
    // A plain window dropped against the top of the work area is maximized.
    if (FSubClassAsRibbon || !Visible() || WindowState() != plat::TWindowState::wsNormal)
        return;
    // Waits while the button is held, so a window still being dragged is not maximized under the
    // mouse. An empty LeftButtonDown counts as not pressed.
    if (LeftButtonDown && LeftButtonDown())
        return;
    // With a work area starting at 0, a Top of 19 maximizes and 20 does not; a window above the
    // work area's top does too.
    if (Top() - plat::Screen().WorkAreaRect().Top < 20)
        SetWindowState(plat::TWindowState::wsMaximized);
}

void TZuzAdirAdoForm::PlaceSurface()
{
    if (!FSurface)
        return;
    FSurface->SetBounds(0, 0, Width(), Height());
    FSurface->Invalidate();
}

void TZuzAdirAdoForm::Relayout()
{
    PlaceSurface();
    Realign();
    if (TZuzAdirAdoPager* pager = FirstPager())
        pager->Invalidate();
}

// The panel leaves before the pager comes in, so the two do not share the form's client area.
// Either may be null and is then skipped.
void TZuzAdirAdoForm::SwitchFromDockPanelToRibbon(plat::TControl* ADockPanel, TZuzAdirAdoPager* ARibbon)
{
    if (ADockPanel)
        ADockPanel->SetParent(dynamic_cast<plat::TControl*>(ADockPanel->Owner()));
    FDoNotSizeWindow = false;
    if (ARibbon)
        ARibbon->SetParent(this);
    SetSubclassAsRibbon(true);
    if (ARibbon)
        ARibbon->Update();
}

void TZuzAdirAdoForm::SwitchFromRibbonToDockPanel(TZuzAdirAdoPager* ARibbon, plat::TControl* ADockPanel)
{
    if (ARibbon)
        ARibbon->SetParent(dynamic_cast<plat::TControl*>(ARibbon->Owner()));
    FDoNotSizeWindow = true;
    // The frame becomes a plain one before the dock panel joins, so the panel is laid out in the
    // client area it will keep.
    SetSubclassAsRibbon(false);
    if (ADockPanel)
        ADockPanel->SetParent(this);
}

void TZuzAdirAdoForm::InitRibbonAndDockPanel(TZuzAdirAdoPager* ARibbon, plat::TControl* ADockPanel)
{
    SwitchFromDockPanelToRibbon(ADockPanel, ARibbon);
    // Handles waiting messages before returning, so other handlers can run inside this call.
    plat::ProcessMessages();
}

// Goes through the ribbon state first and then swaps, so the form ends with the dock panel in
// place and the plain frame.
void TZuzAdirAdoForm::InitDockPanelAndRibbon(plat::TControl* ADockPanel, TZuzAdirAdoPager* ARibbon)
{
    InitRibbonAndDockPanel(ARibbon, ADockPanel);
    SwitchFromRibbonToDockPanel(ARibbon, ADockPanel);
}
