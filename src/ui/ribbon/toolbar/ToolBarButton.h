#pragma once
// The toolbar button: glyphs per state, an image of the toolbar's list, a picture, an optional
// caption, check and group behaviour, an optional drop-down section with a menu. It sizes itself
// (ToolBarSizing.cpp), paints its face, image and caption (ToolBarButtonPainting.cpp) and follows
// the mouse, its group and its action (ToolBarButtonBehaviour.cpp). TZuzAdirAdoMenuButton is the menu-bar
// item a toolbar makes for each top item of its Menu.

#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizHintInfo.h"
#include "ui/menus_styles/ToolBarAppearance.h"
#include "ui/ribbon/toolbar/ToolBarControl.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/ControlActionLink.h"
#include "platform/forms/Menus.h"

#include <memory>
#include <string>

class TDizPopupMenu;
namespace ribbon {
struct TGlyphPlace;
}
class TDizCustomToolBarButton;
class TCustomZuzAdirAdoStyler;

// Explicit image and caption positions of a button; used when Enabled.
class TZuzAdirAdoButtonDrawPosition : public plat::TPersistent {
public:
    std::string ClassName() const override { return "TZuzAdirAdoButtonDrawPosition"; }
    // Copies the five values silently; another class is ignored.
    void Assign(const plat::TPersistent* Source) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool V) { Write(FEnabled, V); }
    int TextX() const { return FTextX; }
    void SetTextX(int V) { Write(FTextX, V); }
    int TextY() const { return FTextY; }
    void SetTextY(int V) { Write(FTextY, V); }
    int ImageX() const { return FImageX; }
    void SetImageX(int V) { Write(FImageX, V); }
    int ImageY() const { return FImageY; }
    void SetImageY(int V) { Write(FImageY, V); }
    plat::TNotifyEvent OnChange;

private:
    template <typename T> void Write(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        if (OnChange)
            OnChange(this);
    }
    bool FEnabled = false;
    int FTextX = 0;
    int FTextY = 0;
    int FImageX = 0;
    int FImageY = 0;
};

class TDizCustomToolBarButton : public TDizCustomToolBarControl, public IZuzAdirAdoButton {
public:
    explicit TDizCustomToolBarButton(plat::TComponent* AOwner);
    ~TDizCustomToolBarButton() override;

    // The number behind Version: 6.5.1.3.
    virtual int GetVersionNr() const { return 0x06050103; }
    std::string Version() const;
    void SetVersion(const std::string&) { }
    virtual bool IsMenuButton() const { return false; }

    void AdjustSize() override;
    void SetAutoSize(bool Value) override;
    void SetParent(plat::TControl* AParent) override;

    bool AllowAllUp() const { return FAllowAllUp; }
    // A change tells the group.
    void SetAllowAllUp(bool Value);
    TButtonAppearance& Appearance() { return *FAppearance; }
    void SetAppearance(const TButtonAppearance& Value) { FAppearance->Assign(&Value); }
    bool CanRotate() const { return FCanRotate; }
    void SetCanRotate(bool Value) { SizingWrite(FCanRotate, Value); }
    TGlyphPosition GlyphPosition() const override { return FGlyphPosition; }
    void SetGlyphPosition(TGlyphPosition Value) override { SizingWrite(FGlyphPosition, Value); }
    int GroupIndex() const { return FGroupIndex; }
    // A change tells the group.
    void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    // A plain button without group stays up; a down group member stays down unless AllowAllUp;
    // going down releases the group's other down member.
    void SetDown(bool Value);
    bool DropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(bool Value) { SizingWrite(FDropDownButton, Value); }
    TDizPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TDizPopupMenu* Value);
    bool DropDownSplit() const { return FDropDownSplit; }
    void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
    int DropDownSectWidth() const { return FDropDownSectWidth; }
    TZuzAdirAdoButtonDrawPosition& DrawPosition() { return *FDrawPosition; }
    void SetDrawPosition(const TZuzAdirAdoButtonDrawPosition& V) { FDrawPosition->Assign(&V); }

    plat::TBitmap* Glyph() override { return FGlyph.get(); }
    // Assigns, repaints; the bitmap's own change re-sizes.
    void SetGlyph(const plat::TBitmap& Value);
    // These four only assign: they neither re-size nor repaint.
    plat::TBitmap& GlyphHot() { return *FGlyphHot; }
    void SetGlyphHot(const plat::TBitmap& Value) { FGlyphHot->Assign(Value); }
    plat::TBitmap& GlyphDown() { return *FGlyphDown; }
    void SetGlyphDown(const plat::TBitmap& Value) { FGlyphDown->Assign(Value); }
    plat::TBitmap& GlyphDisabled() { return *FGlyphDisabled; }
    void SetGlyphDisabled(const plat::TBitmap& Value) { FGlyphDisabled->Assign(Value); }
    plat::TBitmap& GlyphChecked() { return *FGlyphChecked; }
    void SetGlyphChecked(const plat::TBitmap& Value) { FGlyphChecked->Assign(Value); }
    plat::TBitmap& GlyphShade() { return *FGlyphShade; }

    int ImageIndex() const override { return FImageIndex; }
    void SetImageIndex(int Value) override;
    bool ForceImageIndex() const override { return FForceImageIndex; }
    void SetForceImageIndex(bool Value) override { FForceImageIndex = Value; }
    // Any image file; its change (a load) re-sizes and repaints.
    TDizGPPicture& Picture() { return *FPicture; }
    void SetPicture(const TDizGPPicture& Value);
    TDizGPPicture& PictureDisabled() { return *FPictureDisabled; }
    void SetPictureDisabled(const TDizGPPicture& Value);
    bool ParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    // Stored without comparing: a write of True outside loading rebuilds the shadow.
    bool Shaded() const { return FShaded; }
    void SetShaded(bool Value);
    // Stored without comparing; always re-sizes and repaints.
    bool ShowCaption() const override { return FShowCaption; }
    void SetShowCaption(bool Value) override;
    TDizHintInfo& OfficeHint() { return *FOfficeHint; }
    void SetOfficeHint(const TDizHintInfo& Value) { FOfficeHint->Assign(&Value); }
    TRotateDirection RotateDirection() const { return FRotateDirection; }
    void SetRotateDirection(TRotateDirection Value) { PaintingWrite(FRotateDirection, Value); }
    TDizToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TDizToolButtonStyle Value) { FStyle = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { PaintingWrite(FTransparent, Value); }
    int Spacing() const { return FSpacing; }
    int OffSet() const { return FOffSet; }
    // The quick access toolbar narrows its buttons' offset to 1 as they join it.
    void SetOffSet(int Value) { FOffSet = Value; }
    bool Hot() const { return FPropHot; }
    // Hot only in the up state and only on a toolbar (or quick access toolbar); the toolbar hears
    // of every change.
    void SetHot(bool Value);
    TToolBarButtonState State() const { return FState; }
    // The drop-down menu is open (its selected frame shows).
    bool MenuSelected() const { return FMenuSel; }

    // The face in the state's colours, then DrawGlyphAndCaption in the body rectangle.
    virtual void DrawButton(plat::TCanvas& Canvas);
    // Image (list image, G, or the picture) and caption placed in R; C is the caption colour.
    virtual void DrawGlyphAndCaption(
        plat::TCanvas& Canvas, const plat::TRect& R, plat::TBitmap* G, plat::TColor C);
    // The grey silhouette drawn under a hot image, from the list image or the glyph.
    void GenerateShade();
    // The styler the button paints with: its toolbar's, else its quick access toolbar's pager's.
    TCustomZuzAdirAdoStyler* Styler() const;

    // Behaviour the toolbar's menu loop drives.
    void DoDropDown();
    void UpdateHotTracking();
    void ResetButtonState();
    // Visible items of DropDownMenu, else of the bound MenuItem's sub-items.
    int VisibleMenuItemCount() const;

    plat::TMenuItem* MenuItem() const { return FMenuItem; }
    // Takes the item's action, caption, check, enabled state, hint, image and visibility, then
    // keeps it; nullptr only clears the link.
    void SetMenuItem(plat::TMenuItem* Item);
    // Position in the toolbar's control list; -1 without a toolbar.
    int ToolBarIndex() const;
    // The click a menu bar's accelerator or shortcut runs, as a press would.
    void KeyClick() { Click(); }

    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;
    plat::TNotifyEvent OnDropDown;

    // Read and written by the toolbar, its menu loop and the customizer.
    bool FToolBarCreated = false;
    int FInternalTag = 0;
    bool FMenuBeingClosed = false;
    bool FMenuDisplayed = false;
    bool FInternalClick = false;

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void Paint() override;
    void Click() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void WndProc(plat::TMessage& Message) override;
    void ActionChange(plat::TObject* Sender, bool CheckDefaults) override;
    std::unique_ptr<plat::TControlActionLink> CreateActionLink() override;
    virtual bool CheckMenuDropdown();
    void NotifyGroup();
    // The colour choice and the fill, frames and arrow the menu button shares.
    struct FaceColors {
        plat::TColor Fill = plat::clNone, FillTo = plat::clNone, Border = plat::clNone;
        plat::TColor Caption = plat::clNone, Section = plat::clNone, SectionTo = plat::clNone;
        bool Horizontal = false; // gradient left to right
        plat::TBitmap* Glyph = nullptr;
    };
    void PaintFace(plat::TCanvas& Canvas, const FaceColors& F, bool HorizontalButton, bool ArrowPointsLeft);
    bool OnGlass() const;
    bool MouseDownInControl() const { return FMouseDownInControl; }

private:
    template <typename T> void SizingWrite(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        AdjustSize();
        Invalidate();
    }
    template <typename T> void PaintingWrite(T& Field, T Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Invalidate();
    }
    void ResizeAndRepaint()
    {
        AdjustSize();
        Invalidate();
    }
    plat::TCustomImageList* ToolBarImages() const;
    void ButtonPressed(plat::TMessage& Message);
    void MouseEnter();
    void MouseLeave();
    void UnHot();
    // The cursor left the client area (or an open menu ends the hot state) since the last look.
    void CheckUnHot();
    void MakeDisabledGlyph();
    void DrawCaption(plat::TCanvas& Canvas, plat::TFont& CaptionFont, ribbon::TGlyphPlace& Place,
        bool Horizontal, plat::TColor C);

    int FGroupIndex = 0;
    std::unique_ptr<plat::TBitmap> FGlyph;
    std::unique_ptr<plat::TBitmap> FGlyphDisabled;
    std::unique_ptr<plat::TBitmap> FGlyphHot;
    std::unique_ptr<plat::TBitmap> FGlyphDown;
    std::unique_ptr<plat::TBitmap> FGlyphChecked;
    std::unique_ptr<plat::TBitmap> FGlyphShade;
    bool FDown = false;
    TRotateDirection FRotateDirection = TRotateDirection::rdNormal;
    bool FAllowAllUp = false;
    int FSpacing = 4;
    bool FTransparent = true;
    int FOffSet = 4;
    bool FFlat = true;
    bool FMouseInControl = false;
    bool FMenuSel = false;
    bool FShaded = true;
    TDizToolButtonStyle FStyle = TDizToolButtonStyle::tasButton;
    bool FDropDownButton = false;
    TDizPopupMenu* FDropDownMenu = nullptr;
    bool FParentStyler = true;
    TToolBarButtonState FState = TToolBarButtonState::absUp;
    TGlyphPosition FGlyphPosition = TGlyphPosition::gpLeft;
    bool FMouseDownInControl = false;
    int FDropDownSectWidth = 12;
    plat::TMenuItem* FMenuItem = nullptr;
    int FImageIndex = -1;
    bool FShadedForGlyph = false;
    bool FDragging = false;
    std::unique_ptr<TButtonAppearance> FAppearance;
    bool FShowCaption = false;
    bool FPropHot = false;
    std::unique_ptr<TDizGPPicture> FPicture;
    std::unique_ptr<TDizGPPicture> FPictureDisabled;
    std::unique_ptr<TZuzAdirAdoButtonDrawPosition> FDrawPosition;
    bool FInitialDown = false;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    bool FDropDownSplit = true;
    bool FForceImageIndex = false;
    bool FCanRotate = true;
};

// The published button; all behaviour is in TDizCustomToolBarButton.
class TZuzAdirAdoButton : public TDizCustomToolBarButton {
public:
    using TDizCustomToolBarButton::TDizCustomToolBarButton;
};

class TZuzAdirAdoMenuButton : public TDizCustomToolBarButton {
public:
    explicit TZuzAdirAdoMenuButton(plat::TComponent* AOwner);
    bool IsMenuButton() const override { return true; }
    // Menu-bar colours from the menu styler's root item; see ToolBarButtonPainting.cpp.
    void DrawButton(plat::TCanvas& Canvas) override;
};

// Keeps a button's Down and GroupIndex in step with its action's Checked and GroupIndex.
class TZuzAdirAdoButtonActionLink : public plat::TControlActionLink {
public:
    // A client other than a toolbar button raises the class library's cast error.
    explicit TZuzAdirAdoButtonActionLink(plat::TControl* AClient);
    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

private:
    TDizCustomToolBarButton* FClient;
};
