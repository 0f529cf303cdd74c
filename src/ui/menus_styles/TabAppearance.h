/*
 * Stores the colours, gradient kinds, fonts and nested gradients of three appearance classes and
 * reports changes upward. Most simple setters go through WriteOnChange, and the nested objects
 * have their OnChange tied to the parent's Changed(), so a tab change reaches the group that owns
 * the tab appearance. Nested objects are created in the constructors and never replaced; their
 * setters copy values into them, so a reference taken from a getter stays good as long as the
 * parent lives. Some writes are quiet, such as fonts, the tab's shadow and highlight colours and
 * ClearColors.
 */
#pragma once
// The looks of the ribbon pager's tabs, of a tab group and of a toolbar placed on a page.

#include "ui/menus_styles/RibbonAppearance.h"

// A page tab per state (normal, hot, selected, disabled): mirror gradient, text and border
// colours, highlight and shadow colours, the tab font and the gradient behind the tabs.
class TCustomTabAppearance : public TNotifyingPersistent {
public:
    // Creates the font and the background gradient, which then exist for the whole life of the
    // object; the getters dereference them without a check.
    TCustomTabAppearance();
    ~TCustomTabAppearance() override;
    std::string ClassName() const override { return "TCustomTabAppearance"; }
    // Everything but SystemFont from another tab appearance; another class: nothing.
    void Assign(const plat::TPersistent* Source) override;
    // Every colour to clNone, silently; gradient kinds, font and background stay.
    void ClearColors();

    // Borders and highlights have two states more than the fills, Down and SelectedHot. Fills,
    // gradient kinds and text colours know only normal, hot, selected and disabled.
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { WriteOnChange(FBorderColor, V); }
    plat::TColor BorderColorHot() const { return FBorderColorHot; }
    // A plain store, unlike the other border setters, so writing the hot border raises no change
    // by itself.
    void SetBorderColorHot(plat::TColor V) { FBorderColorHot = V; }
    plat::TColor BorderColorSelected() const { return FBorderColorSelected; }
    void SetBorderColorSelected(plat::TColor V) { WriteOnChange(FBorderColorSelected, V); }
    plat::TColor BorderColorSelectedHot() const { return FBorderColorSelectedHot; }
    void SetBorderColorSelectedHot(plat::TColor V) { WriteOnChange(FBorderColorSelectedHot, V); }
    plat::TColor BorderColorDisabled() const { return FBorderColorDisabled; }
    void SetBorderColorDisabled(plat::TColor V) { WriteOnChange(FBorderColorDisabled, V); }
    plat::TColor BorderColorDown() const { return FBorderColorDown; }
    void SetBorderColorDown(plat::TColor V) { WriteOnChange(FBorderColorDown, V); }
    // Each state's fill takes four colours, a main pair and a mirror pair. The hot state, for
    // example, uses ColorHot, ColorHotTo, ColorMirrorHot and ColorMirrorHotTo. Setting them one by
    // one passes through WriteOnChange four times, while Assign stores them all directly.
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteOnChange(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteOnChange(FColorTo, V); }
    plat::TColor ColorSelected() const { return FColorSelected; }
    void SetColorSelected(plat::TColor V) { WriteOnChange(FColorSelected, V); }
    plat::TColor ColorSelectedTo() const { return FColorSelectedTo; }
    void SetColorSelectedTo(plat::TColor V) { WriteOnChange(FColorSelectedTo, V); }
    plat::TColor ColorDisabled() const { return FColorDisabled; }
    void SetColorDisabled(plat::TColor V) { WriteOnChange(FColorDisabled, V); }
    plat::TColor ColorDisabledTo() const { return FColorDisabledTo; }
    void SetColorDisabledTo(plat::TColor V) { WriteOnChange(FColorDisabledTo, V); }
    plat::TColor ColorHot() const { return FColorHot; }
    void SetColorHot(plat::TColor V) { WriteOnChange(FColorHot, V); }
    plat::TColor ColorHotTo() const { return FColorHotTo; }
    void SetColorHotTo(plat::TColor V) { WriteOnChange(FColorHotTo, V); }
    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor V) { WriteOnChange(FColorMirror, V); }
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor V) { WriteOnChange(FColorMirrorTo, V); }
    plat::TColor ColorMirrorHot() const { return FColorMirrorHot; }
    void SetColorMirrorHot(plat::TColor V) { WriteOnChange(FColorMirrorHot, V); }
    plat::TColor ColorMirrorHotTo() const { return FColorMirrorHotTo; }
    void SetColorMirrorHotTo(plat::TColor V) { WriteOnChange(FColorMirrorHotTo, V); }
    plat::TColor ColorMirrorSelected() const { return FColorMirrorSelected; }
    void SetColorMirrorSelected(plat::TColor V) { WriteOnChange(FColorMirrorSelected, V); }
    plat::TColor ColorMirrorSelectedTo() const { return FColorMirrorSelectedTo; }
    void SetColorMirrorSelectedTo(plat::TColor V) { WriteOnChange(FColorMirrorSelectedTo, V); }
    plat::TColor ColorMirrorDisabled() const { return FColorMirrorDisabled; }
    void SetColorMirrorDisabled(plat::TColor V) { WriteOnChange(FColorMirrorDisabled, V); }
    plat::TColor ColorMirrorDisabledTo() const { return FColorMirrorDisabledTo; }
    void SetColorMirrorDisabledTo(plat::TColor V) { WriteOnChange(FColorMirrorDisabledTo, V); }
    // Each of the four states has its own kind for the main gradient and for the mirror one, so
    // the two halves of a tab can run in different directions.
    TGDIPGradient Gradient() const { return FGradient; }
    void SetGradient(TGDIPGradient V) { WriteOnChange(FGradient, V); }
    TGDIPGradient GradientMirror() const { return FGradientMirror; }
    void SetGradientMirror(TGDIPGradient V) { WriteOnChange(FGradientMirror, V); }
    TGDIPGradient GradientHot() const { return FGradientHot; }
    void SetGradientHot(TGDIPGradient V) { WriteOnChange(FGradientHot, V); }
    TGDIPGradient GradientMirrorHot() const { return FGradientMirrorHot; }
    void SetGradientMirrorHot(TGDIPGradient V) { WriteOnChange(FGradientMirrorHot, V); }
    TGDIPGradient GradientSelected() const { return FGradientSelected; }
    void SetGradientSelected(TGDIPGradient V) { WriteOnChange(FGradientSelected, V); }
    TGDIPGradient GradientMirrorSelected() const { return FGradientMirrorSelected; }
    void SetGradientMirrorSelected(TGDIPGradient V) { WriteOnChange(FGradientMirrorSelected, V); }
    TGDIPGradient GradientDisabled() const { return FGradientDisabled; }
    void SetGradientDisabled(TGDIPGradient V) { WriteOnChange(FGradientDisabled, V); }
    TGDIPGradient GradientMirrorDisabled() const { return FGradientMirrorDisabled; }
    void SetGradientMirrorDisabled(TGDIPGradient V) { WriteOnChange(FGradientMirrorDisabled, V); }
    plat::TColor TextColor() const { return FTextColor; }
    // Assign depends on this setter and the hot one for its notification, because it stores the
    // other colours directly. Turning both into plain stores would make copying a whole look
    // silent.
    void SetTextColor(plat::TColor V) { WriteOnChange(FTextColor, V); }
    plat::TColor TextColorHot() const { return FTextColorHot; }
    void SetTextColorHot(plat::TColor V) { WriteOnChange(FTextColorHot, V); }
    plat::TColor TextColorSelected() const { return FTextColorSelected; }
    void SetTextColorSelected(plat::TColor V) { WriteOnChange(FTextColorSelected, V); }
    plat::TColor TextColorDisabled() const { return FTextColorDisabled; }
    void SetTextColorDisabled(plat::TColor V) { WriteOnChange(FTextColorDisabled, V); }
    plat::TColor ShadowColor() const { return FShadowColor; }
    // The shadow colour and the five highlight colours below are plain stores. Code that changes
    // only these has to announce the change in some other way.
    void SetShadowColor(plat::TColor V) { FShadowColor = V; }
    plat::TColor HighLightColor() const { return FHighLightColor; }
    void SetHighLightColor(plat::TColor V) { FHighLightColor = V; }
    plat::TColor HighLightColorHot() const { return FHighLightColorHot; }
    void SetHighLightColorHot(plat::TColor V) { FHighLightColorHot = V; }
    plat::TColor HighLightColorSelected() const { return FHighLightColorSelected; }
    void SetHighLightColorSelected(plat::TColor V) { FHighLightColorSelected = V; }
    plat::TColor HighLightColorSelectedHot() const { return FHighLightColorSelectedHot; }
    void SetHighLightColorSelectedHot(plat::TColor V) { FHighLightColorSelectedHot = V; }
    plat::TColor HighLightColorDown() const { return FHighLightColorDown; }
    void SetHighLightColorDown(plat::TColor V) { FHighLightColorDown = V; }
    const plat::TFont& Font() const { return *FFont; }
    // Copies into the owned font without calling Changed() and without touching SystemFont, so the
    // flag can still be true while a custom font is in use.
    void SetFont(const plat::TFont& Value) { FFont->Assign(Value); }
    bool SystemFont() const { return FSystemFont; }
    // Acts only when the flag flips. After SetFont on a fresh object, SetSystemFont(true) does
    // nothing because the flag is already true; passing false and then true brings the system font
    // back.
    void SetSystemFont(bool Value);
    // Gives access to the owned gradient itself, not to a copy. Its OnChange belongs to this
    // object, and a caller that overwrites it cuts the link to Changed().
    TGradientBackground& BackGround() { return *FBackGround; }
    const TGradientBackground& BackGround() const { return *FBackGround; }

private:
    // These initial values are the look until a style is assigned. The disabled fill is entirely
    // clNone, and the hot fill has only its first colour, 0x00FFFF, with its end and both mirror
    // colours at clNone.
    plat::TColor FBorderColor = plat::clBtnFace;
    plat::TColor FBorderColorHot = 0xFF0000;
    plat::TColor FBorderColorSelected = plat::clBtnFace;
    plat::TColor FBorderColorSelectedHot = plat::clNone;
    plat::TColor FBorderColorDisabled = plat::clNone;
    plat::TColor FBorderColorDown = plat::clNone;
    plat::TColor FColor = plat::clBtnFace;
    plat::TColor FColorTo = 0xFFFFFF;
    plat::TColor FColorSelected = 0xFFFFFF;
    plat::TColor FColorSelectedTo = plat::clBtnFace;
    plat::TColor FColorDisabled = plat::clNone;
    plat::TColor FColorDisabledTo = plat::clNone;
    plat::TColor FColorHot = 0x00FFFF;
    plat::TColor FColorHotTo = plat::clNone;
    plat::TColor FColorMirror = 0xFFFFFF;
    plat::TColor FColorMirrorTo = 0xFFFFFF;
    plat::TColor FColorMirrorHot = plat::clNone;
    plat::TColor FColorMirrorHotTo = plat::clNone;
    plat::TColor FColorMirrorSelected = 0xFFFFFF;
    plat::TColor FColorMirrorSelectedTo = 0xFFFFFF;
    plat::TColor FColorMirrorDisabled = plat::clNone;
    plat::TColor FColorMirrorDisabledTo = plat::clNone;
    TGDIPGradient FGradient = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirror = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientHot = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirrorHot = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientSelected = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirrorSelected = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientDisabled = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirrorDisabled = TGDIPGradient::ggVertical;
    plat::TColor FTextColor = 0xFF0000;
    plat::TColor FTextColorHot = 0xFF0000;
    plat::TColor FTextColorSelected = 0xFF0000;
    plat::TColor FTextColorDisabled = 0xFFFFFF;
    plat::TColor FShadowColor = 0xE8C7AE;
    plat::TColor FHighLightColor = 0xFFFABF;
    plat::TColor FHighLightColorHot = 0xFDF4ED;
    plat::TColor FHighLightColorSelected = 0x63CCF8;
    plat::TColor FHighLightColorSelectedHot = 0xBDFFFF;
    plat::TColor FHighLightColorDown = 0xFFFBD0;
    // Never null, since the constructor creates it and no method releases or replaces it.
    std::unique_ptr<plat::TFont> FFont;
    // Starts true to match the constructor, which applies the system font. Assign leaves it alone,
    // so after a copy it describes the target's own setting and not where the font came from.
    bool FSystemFont = true;
    // Its change hook captures the address of this object. Sole ownership keeps the gradient from
    // outliving that address, and it also makes the class non-copyable, so looks are transferred
    // with Assign.
    std::unique_ptr<TGradientBackground> FBackGround;
};

// The published tab appearance: its background gradient can be written too.
class TTabAppearance : public TCustomTabAppearance {
public:
    // Adds no data to the base class, and Assign is inherited. The cast there accepts both
    // classes, so looks can be copied between them in either direction.
    std::string ClassName() const override { return "TTabAppearance"; }
    // Copies colours, direction and steps into the existing gradient, which keeps its own change
    // hook. Value is not kept.
    void SetBackGround(const TGradientBackground& Value) { BackGround().Assign(&Value); }
};

// A toolbar on a ribbon page, normal and hot. A change inside either gradient notifies too.
class TToolBarAppearance : public TNotifyingPersistent {
public:
    // Leaves the normal gradient at its class defaults but sets both ends of the hot one to
    // clNone, and connects the change hooks after that.
    TToolBarAppearance();
    ~TToolBarAppearance() override;
    std::string ClassName() const override { return "TToolBarAppearance"; }
    // Both gradients, then the border colours directly; another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { WriteOnChange(FBorderColor, V); }
    plat::TColor BorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(plat::TColor V) { WriteOnChange(FBorderColorHot, V); }
    // Color is a whole gradient object here, while the tab and group classes use the same name for
    // a single TColor.
    TGradientBackground& Color() { return *FColor; }
    const TGradientBackground& Color() const { return *FColor; }
    // Fills the existing gradient through TGradientBackground::Assign, which stores the fields
    // directly. References handed out by Color() stay valid and see the new values.
    void SetColor(const TGradientBackground& Value) { FColor->Assign(&Value); }
    TGradientBackground& ColorHot() { return *FColorHot; }
    const TGradientBackground& ColorHot() const { return *FColorHot; }
    void SetColorHot(const TGradientBackground& Value) { FColorHot->Assign(&Value); }

private:
    // Both borders start at clNone, as does the hot gradient, so a new toolbar appearance has no
    // hot colours of its own until some are set.
    plat::TColor FBorderColor = plat::clNone;
    plat::TColor FBorderColorHot = plat::clNone;
    std::unique_ptr<TGradientBackground> FColor;
    std::unique_ptr<TGradientBackground> FColorHot;
};

// A ribbon tab group and everything drawn inside it; a change inside any of its four
// sub-appearances notifies the group's owner.
class TGroupAppearance : public TNotifyingPersistent {
public:
    // Creates the font and the four sub-appearances and gives all four the same change handler.
    // Unlike the tab font, the group font keeps the size the system font helper leaves, and only
    // its style is cleared.
    TGroupAppearance();
    ~TGroupAppearance() override;
    std::string ClassName() const override { return "TGroupAppearance"; }
    // Another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor Background() const { return FBackground; }
    void SetBackground(plat::TColor V) { WriteOnChange(FBackground, V); }
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { WriteOnChange(FBorderColor, V); }
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteOnChange(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteOnChange(FColorTo, V); }
    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor V) { WriteOnChange(FColorMirror, V); }
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor V) { WriteOnChange(FColorMirrorTo, V); }
    const plat::TFont& Font() const { return *FFont; }
    // Works like the tab's SetFont: the contents are copied, Changed() is not called and
    // SystemFont keeps its value.
    void SetFont(const plat::TFont& Value) { FFont->Assign(Value); }
    TGDIPGradient Gradient() const { return FGradient; }
    void SetGradient(TGDIPGradient V) { WriteOnChange(FGradient, V); }
    TGDIPGradient GradientMirror() const { return FGradientMirror; }
    void SetGradientMirror(TGDIPGradient V) { WriteOnChange(FGradientMirror, V); }
    plat::TColor TextColor() const { return FTextColor; }
    void SetTextColor(plat::TColor V) { WriteOnChange(FTextColor, V); }
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    // Read-only from outside. The value starts at 64 and is written only by Assign, which takes it
    // from the source group.
    int Steps() const { return FSteps; }

    // The four sub-appearance getters exist only in a non-const form, so code holding a const
    // group cannot reach them. Assign gets round this by reading the private members of its
    // source.
    TCaptionAppearance& CaptionAppearance() { return *FCaptionAppearance; }
    void SetCaptionAppearance(const TCaptionAppearance& V) { FCaptionAppearance->Assign(&V); }
    TVistaPageBackground& PageAppearance() { return *FPageAppearance; }
    void SetPageAppearance(const TVistaPageBackground& V) { FPageAppearance->Assign(&V); }
    TCustomTabAppearance& TabAppearance() { return *FTabAppearance; }
    // Accepts a TTabAppearance as well. The copy follows the rules of
    // TCustomTabAppearance::Assign, so the tab's SystemFont flag is not taken over.
    void SetTabAppearance(const TCustomTabAppearance& V) { FTabAppearance->Assign(&V); }
    TToolBarAppearance& ToolBarAppearance() { return *FToolBarAppearance; }
    void SetToolBarAppearance(const TToolBarAppearance& V) { FToolBarAppearance->Assign(&V); }

private:
    // Assign copies every plain value of the group except FSystemFont; a field added here needs a
    // line there as well.
    plat::TColor FBackground = plat::clInfoBk;
    plat::TColor FBorderColor = 0xA3B8AC;
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = 0xFFFFFF;
    plat::TColor FColorMirror = 0xC0C0C0;
    plat::TColor FColorMirrorTo = 0xFFFFFF;
    TGDIPGradient FGradient = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirror = TGDIPGradient::ggVertical;
    plat::TColor FTextColor = 0xFF0000;
    bool FSystemFont = true;
    int FSteps = 64;
    // The font has no change hook, unlike the four sub-appearances below, so edits to it go
    // unreported.
    std::unique_ptr<plat::TFont> FFont;
    std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
    std::unique_ptr<TVistaPageBackground> FPageAppearance;
    // Created as the base class, so there is no SetBackGround on it; its background is changed
    // through the reference that BackGround() returns.
    std::unique_ptr<TCustomTabAppearance> FTabAppearance;
    std::unique_ptr<TToolBarAppearance> FToolBarAppearance;
};
