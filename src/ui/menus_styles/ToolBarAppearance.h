#pragma once
// Value objects of the toolbar family's looks: button colours per state, two-colour gradients
// (one with a mirror half), container lines, caption bars and the application button's colours.
// They draw nothing: each tells its owner through OnChange that a value changed and copies
// itself from another object of its class through Assign.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Font.h"
#include "platform/classes/Persistent.h"
#include "platform/forms/Control.h"

#include <memory>

// Direction of a toolbar gradient: from left to right, or from top to bottom.
enum class TGradientDirection { gdHorizontal, gdVertical };

// Shared by the appearance objects: the change event and the writers' two notifying kinds.
class TNotifyingPersistent : public plat::TPersistent {
public:
    plat::TNotifyEvent OnChange;

protected:
    virtual void Changed()
    {
        if (OnChange)
            OnChange(this);
    }
    // Stores and notifies only when the value differs.
    template <typename T> void WriteOnChange(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }
    // Stores and notifies without comparing.
    template <typename T> void WriteAlways(T& Field, T Value)
    {
        Field = Value;
        Changed();
    }
};

// The family's system font on Font: "Segoe UI" 9 pt on newer systems, else "Tahoma" 8 pt.
void ApplyToolBarSystemFont(plat::TFont& Font);

class TButtonAppearance : public TNotifyingPersistent {
public:
    TButtonAppearance();
    ~TButtonAppearance() override;
    std::string ClassName() const override { return "TButtonAppearance"; }
    // Colours, caption colours, GradientDirection and border colours, silently; another class: nothing.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteOnChange(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteOnChange(FColorTo, V); }
    plat::TColor ColorChecked() const { return FColorChecked; }
    void SetColorChecked(plat::TColor V) { WriteOnChange(FColorChecked, V); }
    plat::TColor ColorCheckedTo() const { return FColorCheckedTo; }
    void SetColorCheckedTo(plat::TColor V) { WriteOnChange(FColorCheckedTo, V); }
    plat::TColor ColorDown() const { return FColorDown; }
    void SetColorDown(plat::TColor V) { WriteOnChange(FColorDown, V); }
    plat::TColor ColorDownTo() const { return FColorDownTo; }
    void SetColorDownTo(plat::TColor V) { WriteOnChange(FColorDownTo, V); }
    plat::TColor ColorHot() const { return FColorHot; }
    void SetColorHot(plat::TColor V) { WriteOnChange(FColorHot, V); }
    plat::TColor ColorHotTo() const { return FColorHotTo; }
    void SetColorHotTo(plat::TColor V) { WriteOnChange(FColorHotTo, V); }
    plat::TColor CaptionTextColor() const { return FCaptionTextColor; }
    void SetCaptionTextColor(plat::TColor V) { WriteOnChange(FCaptionTextColor, V); }
    plat::TColor CaptionTextColorHot() const { return FCaptionTextColorHot; }
    void SetCaptionTextColorHot(plat::TColor V) { WriteOnChange(FCaptionTextColorHot, V); }
    plat::TColor CaptionTextColorDown() const { return FCaptionTextColorDown; }
    void SetCaptionTextColorDown(plat::TColor V) { WriteOnChange(FCaptionTextColorDown, V); }
    plat::TColor CaptionTextColorChecked() const { return FCaptionTextColorChecked; }
    void SetCaptionTextColorChecked(plat::TColor V) { WriteOnChange(FCaptionTextColorChecked, V); }
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection V) { WriteOnChange(FGradientDirection, V); }
    TGradientDirection GradientDirectionHot() const { return FGradientDirectionHot; }
    void SetGradientDirectionHot(TGradientDirection V) { FGradientDirectionHot = V; }
    TGradientDirection GradientDirectionDown() const { return FGradientDirectionDown; }
    void SetGradientDirectionDown(TGradientDirection V) { FGradientDirectionDown = V; }
    TGradientDirection GradientDirectionChecked() const { return FGradientDirectionChecked; }
    void SetGradientDirectionChecked(TGradientDirection V) { FGradientDirectionChecked = V; }
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { WriteOnChange(FBorderColor, V); }
    plat::TColor BorderDownColor() const { return FBorderDownColor; }
    void SetBorderDownColor(plat::TColor V) { FBorderDownColor = V; }
    plat::TColor BorderHotColor() const { return FBorderHotColor; }
    void SetBorderHotColor(plat::TColor V) { FBorderHotColor = V; }
    plat::TColor BorderCheckedColor() const { return FBorderCheckedColor; }
    void SetBorderCheckedColor(plat::TColor V) { WriteOnChange(FBorderCheckedColor, V); }
    const plat::TFont& CaptionFont() const { return *FCaptionFont; }
    // Takes Value's attributes, then always notifies.
    void SetCaptionFont(const plat::TFont& Value);
    bool SystemFont() const { return FSystemFont; }
    // Back to True applies the system font's name and size again; never notifies.
    void SetSystemFont(bool Value);

private:
    plat::TColor FColor = plat::clNone;
    plat::TColor FColorTo = plat::clNone;
    plat::TColor FColorChecked = 0xD8D5D4;
    plat::TColor FColorCheckedTo = plat::clNone;
    plat::TColor FColorDown = 0xB59285;
    plat::TColor FColorDownTo = plat::clNone;
    plat::TColor FColorHot = 0xD2BDB6;
    plat::TColor FColorHotTo = plat::clNone;
    plat::TColor FCaptionTextColor = 0x000000;
    plat::TColor FCaptionTextColorHot = 0x000000;
    plat::TColor FCaptionTextColorDown = 0x000000;
    plat::TColor FCaptionTextColorChecked = 0x000000;
    TGradientDirection FGradientDirection = TGradientDirection::gdVertical;
    TGradientDirection FGradientDirectionHot = TGradientDirection::gdVertical;
    TGradientDirection FGradientDirectionDown = TGradientDirection::gdVertical;
    TGradientDirection FGradientDirectionChecked = TGradientDirection::gdVertical;
    plat::TColor FBorderColor = plat::clNone;
    plat::TColor FBorderDownColor = 0x6A240A;
    plat::TColor FBorderHotColor = 0x6A240A;
    plat::TColor FBorderCheckedColor = 0x6A240A;
    std::unique_ptr<plat::TFont> FCaptionFont;
    bool FSystemFont = true;
};

// A two-colour gradient filled in Steps bands; every writer notifies, equal values included.
class TGradientBackground : public TNotifyingPersistent {
public:
    TGradientBackground() = default;
    std::string ClassName() const override { return "TGradientBackground"; }
    // Colours, direction and steps, silently; another class: nothing.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteAlways(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteAlways(FColorTo, V); }
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection V) { WriteAlways(FDirection, V); }
    int Steps() const { return FSteps; }
    void SetSteps(int V) { WriteAlways(FSteps, V); }

private:
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = plat::clBtnFace;
    TGradientDirection FDirection = TGradientDirection::gdHorizontal;
    int FSteps = 64;
};

// The colours of the upper and the lower (mirrored) half of a two-part gradient.
class TMirrorGradient : public TNotifyingPersistent {
public:
    TMirrorGradient() = default;
    std::string ClassName() const override { return "TMirrorGradient"; }
    // The four colours, silently; another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteOnChange(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteOnChange(FColorTo, V); }
    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor V) { WriteOnChange(FColorMirror, V); }
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor V) { WriteOnChange(FColorMirrorTo, V); }

private:
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = plat::clBtnFace;
    plat::TColor FColorMirror = 0xEDD9C8;
    plat::TColor FColorMirrorTo = 0xFFF4E3;
};

// A gradient with a mirror half. The mirror's own OnChange is the owner's to wire.
class TVistaGradientBackground : public TGradientBackground {
public:
    TVistaGradientBackground();
    ~TVistaGradientBackground() override;
    std::string ClassName() const override { return "TVistaGradientBackground"; }
    void Assign(const plat::TPersistent* Source) override;

    TMirrorGradient& Mirror() { return *FMirror; }
    const TMirrorGradient& Mirror() const { return *FMirror; }
    void SetMirror(const TMirrorGradient& Value) { FMirror->Assign(&Value); }

private:
    std::unique_ptr<TMirrorGradient> FMirror;
};

// The line of a toolbar container.
class TContainerAppearance : public TNotifyingPersistent {
public:
    TContainerAppearance() = default;
    std::string ClassName() const override { return "TContainerAppearance"; }
    // Both values through their writers; another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor LineColor() const { return FLineColor; }
    void SetLineColor(plat::TColor V) { WriteOnChange(FLineColor, V); }
    bool Line3D() const { return FLine3D; }
    void SetLine3D(bool V) { WriteOnChange(FLine3D, V); }

private:
    plat::TColor FLineColor = plat::clBtnShadow;
    bool FLine3D = true;
};

// A caption bar's background, text and border, normal and hot.
class TCaptionAppearance : public TNotifyingPersistent {
public:
    TCaptionAppearance() = default;
    std::string ClassName() const override { return "TCaptionAppearance"; }
    // Six colours directly, then CaptionColorHotTo and CaptionTextColorHot through their writers;
    // another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(plat::TColor V) { WriteOnChange(FCaptionColor, V); }
    plat::TColor CaptionColorTo() const { return FCaptionColorTo; }
    void SetCaptionColorTo(plat::TColor V) { WriteOnChange(FCaptionColorTo, V); }
    plat::TColor CaptionTextColor() const { return FCaptionTextColor; }
    void SetCaptionTextColor(plat::TColor V) { WriteOnChange(FCaptionTextColor, V); }
    plat::TColor CaptionBorderColor() const { return FCaptionBorderColor; }
    void SetCaptionBorderColor(plat::TColor V) { WriteOnChange(FCaptionBorderColor, V); }
    plat::TColor CaptionColorHot() const { return FCaptionColorHot; }
    void SetCaptionColorHot(plat::TColor V) { WriteOnChange(FCaptionColorHot, V); }
    plat::TColor CaptionColorHotTo() const { return FCaptionColorHotTo; }
    void SetCaptionColorHotTo(plat::TColor V) { WriteOnChange(FCaptionColorHotTo, V); }
    plat::TColor CaptionTextColorHot() const { return FCaptionTextColorHot; }
    void SetCaptionTextColorHot(plat::TColor V) { WriteOnChange(FCaptionTextColorHot, V); }
    plat::TColor CaptionBorderColorHot() const { return FCaptionBorderColorHot; }
    void SetCaptionBorderColorHot(plat::TColor V) { WriteOnChange(FCaptionBorderColorHot, V); }

private:
    plat::TColor FCaptionColor = 0x808080;
    plat::TColor FCaptionColorTo = plat::clNone;
    plat::TColor FCaptionTextColor = 0xFFFFFF;
    plat::TColor FCaptionBorderColor = plat::clNone;
    plat::TColor FCaptionColorHot = plat::clNone;
    plat::TColor FCaptionColorHotTo = plat::clNone;
    plat::TColor FCaptionTextColorHot = 0xFFFFFF;
    plat::TColor FCaptionBorderColorHot = plat::clNone;
};

// The application button's colours and those of its menu's items.
class TAppColor : public TNotifyingPersistent {
public:
    TAppColor() = default;
    std::string ClassName() const override { return "TAppColor"; }
    // The nine colours, silently; another class: nothing.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor AppButtonColor() const { return FAppButtonColor; }
    void SetAppButtonColor(plat::TColor V) { WriteOnChange(FAppButtonColor, V); }
    plat::TColor AppButtonHoverColor() const { return FAppButtonHoverColor; }
    void SetAppButtonHoverColor(plat::TColor V) { WriteOnChange(FAppButtonHoverColor, V); }
    plat::TColor TextColor() const { return FTextColor; }
    void SetTextColor(plat::TColor V) { WriteOnChange(FTextColor, V); }
    plat::TColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(plat::TColor V) { WriteOnChange(FHoverColor, V); }
    plat::TColor HoverTextColor() const { return FHoverTextColor; }
    void SetHoverTextColor(plat::TColor V) { WriteOnChange(FHoverTextColor, V); }
    plat::TColor HoverBorderColor() const { return FHoverBorderColor; }
    void SetHoverBorderColor(plat::TColor V) { WriteOnChange(FHoverBorderColor, V); }
    plat::TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(plat::TColor V) { WriteOnChange(FSelectedColor, V); }
    plat::TColor SelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(plat::TColor V) { WriteOnChange(FSelectedTextColor, V); }
    plat::TColor SelectedBorderColor() const { return FSelectedBorderColor; }
    void SetSelectedBorderColor(plat::TColor V) { WriteOnChange(FSelectedBorderColor, V); }

private:
    plat::TColor FAppButtonColor = 0xC67200;
    plat::TColor FAppButtonHoverColor = 0xFFAC3C;
    plat::TColor FTextColor = 0xFFFFFF;
    plat::TColor FHoverColor = 0xF7E6CD;
    plat::TColor FHoverTextColor = 0x000000;
    plat::TColor FHoverBorderColor = 0xE7BE7A;
    plat::TColor FSelectedColor = 0xE7BE7A;
    plat::TColor FSelectedTextColor = 0x000000;
    plat::TColor FSelectedBorderColor = 0xE7BE7A;
};
