#pragma once
// What the toolbar customizer needs from a toolbar besides its styling: the ordered list of its
// items and their moves, its caption, image list and dock side, its buttons' glyph position,
// image index and caption display, new buttons and separators, and the link to its customizer.
// The ribbon's toolbar implements ICustomizedToolBar (which is its IStyledToolBar as well), its
// buttons IZuzAdirAdoButton and its separators IZuzAdirAdoSeparator; tests put doubles in.
//
// The item list: a control whose parent becomes the toolbar joins the end of the list, a control
// whose parent is cleared leaves it.

#include "ui/menus_styles/StyledControls.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/forms/Control.h"

#include <string>

class TZuzAdirAdoCustomizer;

// Stored in the layout file as 0 to 3.
enum class TGlyphPosition { gpLeft, gpTop, gpRight, gpBottom };
enum class TDockAlign { daLeft, daTop, daRight, daBottom };
// Along the top or bottom edge: laid out in rows.
inline bool IsHorizontal(TDockAlign A)
{
    return A == TDockAlign::daTop || A == TDockAlign::daBottom;
}

// The kinds of item a layout file names by their class keys.
enum class TZADItemClass { icButton, icSeparator, icGlowButton, icOther };

// A toolbar button as the customizer edits it. Caption, hint, visibility, action and OnClick are
// the control's own (plat::TControl).
class IZuzAdirAdoButton {
public:
    virtual ~IZuzAdirAdoButton() = default;
    // Each writer stores a different value, re-sizes and repaints.
    virtual TGlyphPosition GlyphPosition() const = 0;
    virtual void SetGlyphPosition(TGlyphPosition Value) = 0;
    virtual int ImageIndex() const = 0;
    virtual void SetImageIndex(int Value) = 0;
    virtual bool ShowCaption() const = 0;
    virtual void SetShowCaption(bool Value) = 0;
    // Set: the image index wins over the linked action's.
    virtual bool ForceImageIndex() const = 0;
    virtual void SetForceImageIndex(bool Value) = 0;
    // The button's own glyph picture; nullptr or an empty bitmap when it has none.
    virtual plat::TBitmap* Glyph() = 0;

    // The command the customizer made the button for (-1: none) and whether it made it.
    int FCommandID = -1;
    bool FCustomizerCreated = false;
};

// A toolbar separator: only its name and place matter to the customizer.
class IZuzAdirAdoSeparator {
public:
    virtual ~IZuzAdirAdoSeparator() = default;
};

IZuzAdirAdoButton* AsToolBarButton(plat::TControl* Control);
bool IsToolBarSeparator(const plat::TControl* Control);
// Button, separator, glow button (any TDizCustomGlowButton) or another control.
TZADItemClass ToolBarItemClass(plat::TControl* Control);

class ICustomizedToolBar : public IStyledToolBar {
public:
    // The toolbar as a control: parent of its items and their owner (as a component).
    virtual plat::TControl* ToolBarControl() = 0;

    virtual int GetToolBarControlCount() const = 0;
    // nullptr for an index outside the list.
    virtual plat::TControl* GetToolBarControls(int Index) const = 0;
    // -1 when absent.
    virtual int IndexOfToolBarControl(const plat::TControl* Control) const = 0;
    // Moves the control and re-arranges the toolbar; nothing when either index is outside the
    // list or both are equal.
    virtual void MoveToolBarControl(int FromIndex, int ToIndex) = 0;

    virtual std::string ToolBarCaption() const = 0;
    // Stores a different value, repaints and sets the control text.
    virtual void SetToolBarCaption(const std::string& Value) = 0;
    virtual plat::TCustomImageList* Images() const = 0;
    // Stores a different list and resizes the toolbar by the difference of the image sizes.
    virtual void SetImages(plat::TCustomImageList* Value) = 0;
    // A menu is assigned to the toolbar (its option entries then paint with the menu styler).
    virtual bool HasMenu() const = 0;
    virtual TDockAlign Position() const = 0;
    // The styler the toolbar paints with now (the external one, else its internal one).
    virtual TCustomZuzAdirAdoStyler* CurrentStyler() = 0;
    virtual plat::TPoint ClientToScreen(plat::TPoint P) const = 0;

    // A new toolbar button (TZADItemClass::icButton) or separator (icSeparator), owned by the
    // toolbar, parented to it and so at the end of the item list; nullptr for any other class.
    virtual plat::TControl* CreateToolBarItem(TZADItemClass Kind) = 0;

    // The link to the customizer: stored, nothing else.
    TZuzAdirAdoCustomizer* Customizer() const { return FCustomizer; }
    void SetCustomizer(TZuzAdirAdoCustomizer* Value);
    // Opens the linked customizer's dialog; nothing without one.
    void ShowCustomizer();
    // The toolbar takes the keyboard focus (from its drop-down window).
    void TakeFocusBack();

protected:
    // The end of the toolbar's Loaded: the customizer keeps the layout as designed and applies
    // the user's.
    void CustomizerToolBarLoaded();
    // From the toolbar's Notification: the removal of the linked customizer clears the link.
    void CustomizerNotification(plat::TComponent* AComponent, plat::TOperation Operation);

private:
    TZuzAdirAdoCustomizer* FCustomizer = nullptr;
    const plat::TComponent* FCustomizerComponent = nullptr;
};
