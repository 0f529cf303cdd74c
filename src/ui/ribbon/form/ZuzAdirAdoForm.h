#pragma once
// The form that hosts a ribbon pager. Its frame follows the ribbon: with SubclassAsRibbon the
// window is frameless and the form paints its own border lines and answers the edges' hit tests,
// so the window manager resizes it by them; a colour-tone scheme (SetColorTones) makes the flat
// tones frame with its side lines and an optional size grip; with SubclassAsRibbon off it is an
// ordinary framed window (used while a dock panel stands in for the ribbon). Desktop composition
// is always off here, so the glass frame of other systems never applies.
//
// Sources: ZuzAdirAdoForm.cpp (modes, client rectangle, hit tests, sizes, switching, scaling),
// ZuzAdirAdoFormPaint.cpp (border lines, size grip, tones mode).

#include "ui/foundation/DizStyleIF.h"
#include "ui/ribbon/pager/PagerFormTones.h"
#include "ui/support/RibbonForm.h"

#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"

#include <functional>
#include <optional>
#include <vector>

class TZuzAdirAdoPager;
namespace plat {
class TCanvas;
class TCustomControl;
} // namespace plat

class TZuzAdirAdoForm : public plat::TForm, public IKelTones, public IRibbonForm, public IPagerFormTones {
public:
    // How the form was made: a form made with its designed contents (Create) draws the tones
    // mode's side lines two pixels wide, an empty one (CreateNew) one pixel wide.
    enum class TCreation { Create, CreateNew };
    // The pager's hide state starts below this width.
    static constexpr int HideStateWidth = 300;

    explicit TZuzAdirAdoForm(plat::TComponent* AOwner, TCreation How = TCreation::Create);
    ~TZuzAdirAdoForm() override;

    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(plat::TRect& Rect) override;
    // The frame's edges and corners while the own frame is in use and the window is normal.
    int HitTest(int X, int Y) const override;
    void WndProc(plat::TMessage& Message) override;

    // IKelTones: the flat tones frame in the scheme's colour; the first pager child takes it too.
    void SetColorTones(const TColorTones& ATones) override;
    // IPagerFormTones: the tones of the pager on the form.
    void LeaveTonesMode() override;
    bool TonesBeingSet() const override { return FItonesBeingSet; }
    bool TonesPending() const override { return FDoSetMetro; }
    void TakePagerTones(const TColorTones& Tones) override;
    void TakePagerOfficeTones(const TColorTones& Tones, plat::TColor Border) override;
    bool TonesMode() const { return FItones; }
    plat::TColor BorderColor() const { return FBorderClr; }
    void SetBorderColor(plat::TColor Value);
    bool Office2013() const { return FOffice2013; }
    void SetOffice2013(bool Value) { FOffice2013 = Value; }

    // IRibbonForm
    std::optional<plat::TColor> PagerCaptionTextColor() const override;

    bool SubclassAsRibbon() const { return FSubClassAsRibbon; }
    void SetSubclassAsRibbon(bool Value);
    bool SingleBorder() const { return FSingleBorder; }
    void SetSingleBorder(bool Value);
    bool ThickBorder() const { return FThickBorder; }
    void SetThickBorder(bool Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    plat::TColor SizeGripColor() const { return FSizeGripColor; }
    void SetSizeGripColor(plat::TColor Value);
    bool NoDropShadow() const { return FNoDropShadow; }
    void SetNoDropShadow(bool Value) { FNoDropShadow = Value; }
    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value);
    // Pen width of the tones mode's side lines: 2 after Create, 0 (one pixel) after CreateNew.
    int SideLineWidth() const { return FBorderWidth; }
    void SetSideLineWidth(int Value);

    // Showing a dock panel instead of the ribbon and back: the one leaves the form for its owner,
    // the other takes its place, and the frame follows (plain for the dock panel).
    void SwitchFromDockPanelToRibbon(plat::TControl* ADockPanel, TZuzAdirAdoPager* ARibbon);
    void SwitchFromRibbonToDockPanel(TZuzAdirAdoPager* ARibbon, plat::TControl* ADockPanel);
    void InitRibbonAndDockPanel(TZuzAdirAdoPager* ARibbon, plat::TControl* ADockPanel);
    void InitDockPanelAndRibbon(plat::TControl* ADockPanel, TZuzAdirAdoPager* ARibbon);

    // The first and the last pager among the form's children, or nullptr.
    TZuzAdirAdoPager* FirstPager() const;
    TZuzAdirAdoPager* LastPager() const;

    // What the frame paints, in form pixels (the frame surface calls it; tests paint with it).
    void PaintFrame(plat::TCanvas& Canvas);
    // The size grip's squares (empty when none is drawn), each from its top-left to its
    // bottom-right corner as drawn.
    std::vector<plat::TRect> SizeGripSquares() const;

    // Whether the left mouse button is down; the platform's answer unless a test sets one.
    std::function<bool()> LeftButtonDown;

private:
    void BoundsChanged();
    void CheckHideState();
    void CheckSnapToTop();
    void EnterTonesMode();
    void InitColorTones();
    void ApplySingleBorder(bool Value);
    void ApplyFrameStyle();
    bool UsesSingleBorder() const;
    void PlaceSurface();
    void Relayout();

    plat::TCustomControl* FSurface = nullptr;
    plat::TFormHook FSelfHook;
    plat::TRect FLastBounds { -1, -1, -1, -1 };
    bool FSubClassAsRibbon = true;
    bool FNoDropShadow = false;
    bool FDoNotSizeWindow = false;
    bool FSingleBorder = false;
    bool FThickBorder = false;
    bool FItones = false;
    bool FItonesBeingSet = false;
    plat::TFormBorderStyle FOldBorderStyle = plat::TFormBorderStyle::bsNone;
    plat::TFormBorderStyle FInitBorderStyle = plat::TFormBorderStyle::bsNone;
    plat::TColor FBorderClr = plat::clGray;
    plat::TColor FSizeGripColor = 0xF2BC00;
    bool FSizeGrip = false;
    bool FDoSetMetro = false;
    int FBorderWidth = 0;
    bool FOffice2013 = false;
    bool FAutoScale = false;
};
