/*
 * Keeps the paint settings for a family of controls and tells those controls when a setting
 * changes. Many plain values are written through SendOnChange, which compares, stores and then
 * broadcasts a code, while fonts, pictures and appearance objects stay in place and take new
 * contents by copy. Between BeginUpdate and EndUpdate the broadcasts are held back and their codes
 * gathered in one bit mask, so several settings can change as a group. Derived stylers add their
 * own behaviour through the virtual methods and the protected members.
 */
#pragma once
// The toolbar styler: every colour, font, picture and appearance object that dock panels,
// toolbars and ribbon pagers paint with, the registry of the controls that use it and the
// numbered change codes it sends them. Every such control owns an internal one until an
// external styler is assigned, so the constructor values are the family's default look.
//
// Change codes: 1 background picture, its layout, Font; 2 frames, handles, Color, DockColor,
// captions, UpdateStyle; 4 container lines; 5 drag grip; 6 menu styler; 7 glow buttons;
// 10 tabs, pages, groups; 11 pager caption, system buttons; 12 quick access toolbar.

#include "ui/controls/GlowButtonAppearance.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/menus_styles/StyledControls.h"
#include "ui/menus_styles/TabAppearance.h"
#include "ui/support/DbgList.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/ExtCtrls.h"

#include <memory>
#include <unordered_map>

class TCustomDizMenuStyler;

enum class TBackGroundDisplay { bdTile, bdCenter, bdStretch };
enum class TDragGripStyle { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };

// The unique_ptr members make a styler non-copyable, so settings pass from one styler to another
// through Assign and not by copying the object.
class TCustomZuzAdirAdoStyler : public plat::TComponent {
public:
    explicit TCustomZuzAdirAdoStyler(plat::TComponent* AOwner);
    // Detaches the dock panels and pagers that use this styler; toolbars learn of the end
    // through their free notification.
    ~TCustomZuzAdirAdoStyler() override;

    // From another toolbar styler (a partial copy, see the source); another class raises the
    // class library's assignment error.
    void Assign(const plat::TObject* Source);

    // The registry; duplicates are kept, nullptr is ignored.
    void AddControl(IToolBarStyled* AControl);
    void RemoveControl(IToolBarStyled* AControl);
    // A missing list counts as empty, so a loop bounded by ControlCount simply does not run when
    // FControlList is null.
    int ControlCount() const { return FControlList ? FControlList->Count() : 0; }
    IToolBarStyled* ControlAtIndex(int Index) const { return ControlAt(Index); }
    // Sends code 2 although no field was compared or stored. It suits changes that announce
    // nothing themselves, and it is held back under the same conditions as any other broadcast.
    void UpdateStyle() { BroadcastChange(2); }
    // Sends Code to every registered control, unless destroying, loading or inside an update.
    void BroadcastChange(int Code);
    // A counter and not a flag, so updates nest: two calls take it from 0 to 2, and one EndUpdate
    // must follow for each of them.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // The codes dropped inside updates since the last call, one bit per code.
    unsigned TakeDroppedCodes()
    {
        // The mask is copied before it is cleared, so the caller gets the gathered codes and a
        // second call straight after answers 0. Since a code is one bit, a code dropped five times
        // shows up once. The highest code listed above is 12, which leaves room in an unsigned.
        const unsigned codes = FDroppedCodes;
        FDroppedCodes = 0;
        return codes;
    }
    IStyledPager* GetFirstPager();
    // Hands the component style on to every registered pager, each once.
    void ApplyStyleToPagers(TKelStyle AStyle);
    TKelStyle KelStyle() const { return FKelStyle; }
    TKelStyle NewKelStyle() const { return FNewKelStyle; }
    // The base class only stores the flag and sends no code. A derived styler that has to act on
    // the switch overrides this, and must store the value or call this version for AutoThemeAdapt
    // to answer correctly.
    virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    // Does nothing at this level, so calling it on a styler without an override is harmless but
    // has no effect.
    virtual void RefreshStyle() { }

    TCustomDizMenuStyler* DizMenuStyler() const { return FDizMenuStyler; }
    void SetDizMenuStyler(TCustomDizMenuStyler* Value);
    TCustomDizMenuStyler* CurrentDizMenuStyler() const { return FCurrentDizMenuStyler; }
    TCustomDizMenuStyler* InternalDizMenuStyler() const { return FInternalDizMenuStyler; }

    // Hands out the live object, not a copy. Changes made through the reference skip this class's
    // setters, so any notice about them has to come from the object itself. The other appearance
    // getters that return a non-const reference work the same way.
    TAppColor& AppColor() { return *FAppColor; }
    // Copies the contents into the object already owned. References obtained earlier from
    // AppColor() therefore stay valid, and the argument remains the caller's. The other setters
    // built on Assign keep to this too.
    void SetAppColor(const TAppColor& V) { FAppColor->Assign(&V); }
    const plat::TBitmap& BackGround() const { return *FBackGround; }
    // Drawing needs a non-const bitmap, hence the second overload. Use SetBackGround to replace
    // the picture, because this accessor announces nothing.
    plat::TBitmap& BackGround() { return *FBackGround; } // to draw it
    void SetBackGround(const plat::TBitmap& Value);
    bool BackGroundTransparent() const { return FBackGroundTransparent; }
    void SetBackGroundTransparent(bool V) { SendOnChange(FBackGroundTransparent, V, 1); }
    TBackGroundDisplay BackGroundDisplay() const { return FBackGroundDisplay; }
    void SetBackGroundDisplay(TBackGroundDisplay V) { SendOnChange(FBackGroundDisplay, V, 1); }
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { SendOnChange(FBorderColor, V, 2); }
    plat::TColor BorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(plat::TColor V) { SendOnChange(FBorderColorHot, V, 2); }
    TButtonAppearance& ButtonAppearance() { return *FButtonAppearance; }
    void SetButtonAppearance(const TButtonAppearance& V) { FButtonAppearance->Assign(&V); }
    TCaptionAppearance& CaptionAppearance() { return *FCaptionAppearance; }
    void SetCaptionAppearance(const TCaptionAppearance& V) { FCaptionAppearance->Assign(&V); }
    // Read-only on purpose of the interface: a font change has to go through SetCaptionFont, which
    // can then act on it. Font() and SetFont are paired in the same way.
    const plat::TFont& CaptionFont() const { return *FCaptionFont; }
    void SetCaptionFont(const plat::TFont& Value);
    TContainerAppearance& ContainerAppearance() { return *FContainerAppearance; }
    void SetContainerAppearance(const TContainerAppearance& V) { FContainerAppearance->Assign(&V); }
    TVistaGradientBackground& Color() { return *FColor; }
    void SetColor(const TVistaGradientBackground& V) { FColor->Assign(&V); }
    TVistaGradientBackground& ColorHot() { return *FColorHot; }
    void SetColorHot(const TVistaGradientBackground& V) { FColorHot->Assign(&V); }
    TGlowButtonAppearance& CompactGlowButtonAppearance() { return *FCompactGlowButtonAppearance; }
    // Compact and normal glow buttons have separate appearance objects of the same type, so
    // writing one leaves the other as it was.
    void SetCompactGlowButtonAppearance(const TGlowButtonAppearance& V)
    {
        FCompactGlowButtonAppearance->Assign(&V);
    }
    TGradientBackground& DockColor() { return *FDockColor; }
    void SetDockColor(const TGradientBackground& V) { FDockColor->Assign(&V); }
    TDragGripStyle DragGripStyle() const { return FDragGripStyle; }
    void SetDragGripStyle(TDragGripStyle V) { SendOnChange(FDragGripStyle, V, 5); }
    const plat::TBitmap& DragGripImage() const { return *FDragGripImage; }
    void SetDragGripImage(const plat::TBitmap& Value) { FDragGripImage->Assign(Value); }
    plat::TColor FloatingWindowBorderColor() const { return FFloatingWindowBorderColor; }
    void SetFloatingWindowBorderColor(plat::TColor V) { SendOnChange(FFloatingWindowBorderColor, V, 2); }
    int FloatingWindowBorderWidth() const { return FFloatingWindowBorderWidth; }
    void SetFloatingWindowBorderWidth(int V) { SendOnChange(FFloatingWindowBorderWidth, V, 2); }
    const plat::TFont& Font() const { return *FFont; }
    void SetFont(const plat::TFont& Value);
    TGlowButtonAppearance& GlowButtonAppearance() { return *FGlowButtonAppearance; }
    void SetGlowButtonAppearance(const TGlowButtonAppearance& V) { FGlowButtonAppearance->Assign(&V); }
    TGroupAppearance& GroupAppearance() { return *FGroupAppearance; }
    void SetGroupAppearance(const TGroupAppearance& V) { FGroupAppearance->Assign(&V); }
    TVistaPageBackground& PageAppearance() { return *FPageAppearance; }
    void SetPageAppearance(const TVistaPageBackground& V) { FPageAppearance->Assign(&V); }
    TVistaTextBackground& PagerCaption() { return *FPagerCaption; }
    void SetPagerCaption(const TVistaTextBackground& V) { FPagerCaption->Assign(&V); }
    TQATAppearance& QATAppearance() { return *FQATAppearance; }
    void SetQATAppearance(const TQATAppearance& V) { FQATAppearance->Assign(&V); }
    const plat::TBitmap& RightHandleImage() const { return *FRightHandleImage; }
    void SetRightHandleImage(const plat::TBitmap& Value);
    plat::TColor RightHandleColor() const { return FRightHandleColor; }
    // Every right handle colour has its own compare and its own code 2. Changing all six one by
    // one can send six broadcasts; inside BeginUpdate and EndUpdate the six dropped codes collapse
    // into a single bit.
    void SetRightHandleColor(plat::TColor V) { SendOnChange(FRightHandleColor, V, 2); }
    plat::TColor RightHandleColorTo() const { return FRightHandleColorTo; }
    void SetRightHandleColorTo(plat::TColor V) { SendOnChange(FRightHandleColorTo, V, 2); }
    plat::TColor RightHandleColorHot() const { return FRightHandleColorHot; }
    void SetRightHandleColorHot(plat::TColor V) { SendOnChange(FRightHandleColorHot, V, 2); }
    plat::TColor RightHandleColorHotTo() const { return FRightHandleColorHotTo; }
    void SetRightHandleColorHotTo(plat::TColor V) { SendOnChange(FRightHandleColorHotTo, V, 2); }
    plat::TColor RightHandleColorDown() const { return FRightHandleColorDown; }
    void SetRightHandleColorDown(plat::TColor V) { SendOnChange(FRightHandleColorDown, V, 2); }
    plat::TColor RightHandleColorDownTo() const { return FRightHandleColorDownTo; }
    void SetRightHandleColorDownTo(plat::TColor V) { SendOnChange(FRightHandleColorDownTo, V, 2); }
    TTabAppearance& TabAppearance() { return *FTabAppearance; }
    void SetTabAppearance(const TTabAppearance& V) { FTabAppearance->Assign(&V); }
    bool SystemFont() const { return FSystemFont; }
    // Back to True applies the system font again; never sends a code.
    void SetSystemFont(bool Value);
    bool UseBevel() const { return FUseBevel; }
    // Independent of SetBevel: choosing a bevel style does not turn this flag on, and clearing the
    // flag does not reset the style.
    void SetUseBevel(bool V) { SendOnChange(FUseBevel, V, 2); }
    plat::TColor FormBorderColor() const { return FFormBorderColor; }
    // Stores the colour without comparing or broadcasting. Call UpdateStyle afterwards if
    // registered controls should hear about it.
    void SetFormBorderColor(plat::TColor V) { FFormBorderColor = V; }
    bool RoundEdges() const { return FRoundEdges; }
    void SetRoundEdges(bool V);
    plat::TColor SysButtonColor() const { return FSysButtonColor; }
    void SetSysButtonColor(plat::TColor V) { SendOnChange(FSysButtonColor, V, 11); }
    bool Transparent() const { return FTransparent; }
    // Has no setter here; the value comes from a derived styler writing the protected field.
    bool QatSharpCurve() const { return FQatSharpCurve; }
    bool Show3D() const { return FShow3D; }
    void SetShow3D(bool V) { SendOnChange(FShow3D, V, 2); }
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool V) { SendOnChange(FShowShadow, V, 2); }
    plat::TBevelCut Bevel() const { return FBevel; }
    void SetBevel(plat::TBevelCut V) { SendOnChange(FBevel, V, 2); }

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    // Transparent has no published writer: only a styler class of its own may set it.
    void SetTransparent(bool V) { SendOnChange(FTransparent, V, 2); }
    // Derived stylers write this field directly, which bypasses SendOnChange. One that changes it
    // while controls are registered has to broadcast a suitable code itself.
    TKelStyle FKelStyle = TKelStyle::tsOffice2003Blue;
    bool FQatSharpCurve = false;

private:
    // T is deduced from both Field and Value, so the two must have exactly the same type. Field is
    // a reference because the template writes back into the member it is given.
    template <typename T> void SendOnChange(T& Field, T Value, int Code)
    {
        // An equal value ends here without a broadcast. With FFloatingWindowBorderWidth at its
        // initial 2, setting 2 does nothing, while setting 3 stores 3 and passes on code 2. The
        // test also keeps a control that writes the same value back while handling the code from
        // starting another round.
        if (Field == Value)
            return;
        // Stored before the broadcast, so a control that reads the styler while handling the code
        // sees the new value. The store also happens when the broadcast is held back, so getters
        // are current inside an update.
        Field = Value;
        BroadcastChange(Code);
    }
    void SendControl(IToolBarStyled* Control, int Code);
    void TreatPager(IStyledPager& Pager, TKelStyle AStyle);
    void DetachControls();
    IToolBarStyled* ControlAt(int Index) const;
    bool Quiet() const;

    std::unique_ptr<TAppColor> FAppColor;
    bool FBackGroundTransparent = true;
    TBackGroundDisplay FBackGroundDisplay = TBackGroundDisplay::bdTile;
    std::unique_ptr<plat::TBitmap> FBackGround;
    std::unique_ptr<TVistaGradientBackground> FColor;
    std::unique_ptr<TGradientBackground> FDockColor;
    // Unlike the unique_ptr members around them, these three plain pointers free nothing when the
    // members are destroyed. Each starts as null.
    TCustomDizMenuStyler* FInternalDizMenuStyler = nullptr;
    TCustomDizMenuStyler* FDizMenuStyler = nullptr;
    TCustomDizMenuStyler* FCurrentDizMenuStyler = nullptr;
    TDragGripStyle FDragGripStyle = TDragGripStyle::dsDots;
    std::unique_ptr<plat::TBitmap> FDragGripImage;
    std::unique_ptr<plat::TBitmap> FRightHandleImage;
    std::unique_ptr<plat::TFont> FFont;
    bool FTransparent = false;
    // The registered controls' components, in registration order, and the control of each.
    std::unique_ptr<TDbgList<plat::TComponent>> FControlList;
    // The list holds components, so this map leads from a component back to its control interface,
    // and the two have to be kept in step. A map has one entry per key: registering the same
    // control twice gives a ControlCount of 2 but a single entry here.
    std::unordered_map<plat::TComponent*, IToolBarStyled*> FControls;
    bool FRoundEdges = true;
    plat::TColor FRightHandleColor = 0x9E9E9E;
    plat::TColor FRightHandleColorHot = 0xD2BDB6;
    plat::TColor FRightHandleColorTo = 0x000000;
    plat::TColor FRightHandleColorHotTo = 0x000000;
    int FFloatingWindowBorderWidth = 2;
    plat::TColor FFloatingWindowBorderColor = 0x6D6D6D;
    std::unique_ptr<TButtonAppearance> FButtonAppearance;
    bool FAutoThemeAdapt = false;
    plat::TColor FRightHandleColorDownTo = 0x2DA0FF;
    plat::TColor FRightHandleColorDown = 0x76C1FF;
    plat::TBevelCut FBevel = plat::TBevelCut::bvNone;
    bool FUseBevel = false;
    plat::TColor FBorderColorHot = plat::clNone;
    plat::TColor FBorderColor = plat::clNone;
    std::unique_ptr<TVistaGradientBackground> FColorHot;
    std::unique_ptr<plat::TFont> FCaptionFont;
    std::unique_ptr<TContainerAppearance> FContainerAppearance;
    std::unique_ptr<TGlowButtonAppearance> FGlowButtonAppearance;
    std::unique_ptr<TVistaTextBackground> FPagerCaption;
    std::unique_ptr<TTabAppearance> FTabAppearance;
    std::unique_ptr<TVistaPageBackground> FPageAppearance;
    std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
    std::unique_ptr<TGroupAppearance> FGroupAppearance;
    std::unique_ptr<TGlowButtonAppearance> FCompactGlowButtonAppearance;
    std::unique_ptr<TQATAppearance> FQATAppearance;
    bool FSystemFont = true;
    plat::TColor FFormBorderColor = 0x808080;
    plat::TColor FSysButtonColor = 0x000000;
    TKelStyle FNewKelStyle = TKelStyle::tsOffice2003Blue;
    bool FShowShadow = true;
    bool FShow3D = true;
    // Zero means no update is open. An unmatched BeginUpdate leaves it above zero and the
    // broadcasts stay held back.
    int FUpdateCount = 0;
    // Gathers bits until TakeDroppedCodes clears it, so it can span several updates.
    unsigned FDroppedCodes = 0;
};
