/*
 * Builds a toolbar button, stores its properties and keeps its links to a drop-down menu, a menu
 * item and a toolbar. The change handlers wired in the constructor turn edits made directly on the
 * owned glyph, pictures, appearance and draw position into a repaint, with a re-size where the
 * image can alter the size. The menu and menu item are plain pointers the button does not own, so
 * they are paired with free notifications, and Notification drops them when their target goes.
 * Loaded settles the down state, shadow and size once streaming has ended.
 */
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"

#include "platform/forms/BasicAction.h"

void TZuzAdirAdoButtonDrawPosition::Assign(const plat::TPersistent* Source)
{
    // A null Source also gives null here, so it is ignored like a foreign class.
    const auto* from = dynamic_cast<const TZuzAdirAdoButtonDrawPosition*>(Source);
    if (!from)
        return;
    // Written past the setters, so OnChange does not run.
    FEnabled = from->FEnabled;
    FTextX = from->FTextX;
    FTextY = from->FTextY;
    FImageX = from->FImageX;
    FImageY = from->FImageY;
}

TDizCustomToolBarButton::TDizCustomToolBarButton(plat::TComponent* AOwner)
    : TDizCustomToolBarControl(AOwner)
    , FGlyph(new plat::TBitmap)
    , FGlyphDisabled(new plat::TBitmap)
    , FGlyphHot(new plat::TBitmap)
    , FGlyphDown(new plat::TBitmap)
    , FGlyphChecked(new plat::TBitmap)
    , FGlyphShade(new plat::TBitmap)
    , FAppearance(new TButtonAppearance)
    , FPicture(new TDizGPPicture)
    , FPictureDisabled(new TDizGPPicture)
    , FDrawPosition(new TZuzAdirAdoButtonDrawPosition)
    , FOfficeHint(new TDizHintInfo)
{
    FGlyph->OnChange = [this](plat::TObject*) { ResizeAndRepaint(); };
    FDrawPosition->OnChange = [this](plat::TObject*) { Invalidate(); };
    SetBounds(0, 0, 23, 22);
    // Where the face fills nothing the toolbar's background shows.
    SetControlStyle(plat::csCaptureMouse | plat::csDoubleClicks | plat::csParentBackground);
    SetParentFont(true);
    FAppearance->OnChange = [this](plat::TObject*) { Invalidate(); };
    TDizCustomToolBarControl::SetAutoSize(true);
    FPicture->OnChange = [this](plat::TObject*) { ResizeAndRepaint(); };
    FPictureDisabled->OnChange = [this](plat::TObject*) { ResizeAndRepaint(); };
}

TDizCustomToolBarButton::~TDizCustomToolBarButton()
{
    MarkDestroying();
    // The menu may outlive the button, so it must stop holding it as a component to notify.
    if (FDropDownMenu)
        RemoveFreeNotification(FDropDownMenu);
    if (FMenuItem)
        RemoveFreeNotification(FMenuItem);
}

std::string TDizCustomToolBarButton::Version() const
{
    return VersionText(GetVersionNr());
}

void TDizCustomToolBarButton::SetAutoSize(bool Value)
{
    TDizCustomToolBarControl::SetAutoSize(Value);
}

// With a null parent the cast fails, and the toolbar link is not touched here.
void TDizCustomToolBarButton::SetParent(plat::TControl* AParent)
{
    TDizCustomToolBarControl::SetParent(AParent);
    // A container lends its toolbar (styler, images) without taking the button into the list.
    if (auto* container = dynamic_cast<TZuzAdirAdoContainer*>(AParent); container && container->ZuzAdirAdo())
        FZuzAdirAdo = container->ZuzAdirAdo();
}

void TDizCustomToolBarButton::SetDropDownMenu(TDizPopupMenu* Value)
{
    // Returning here also keeps the same menu from being registered twice.
    if (Value == FDropDownMenu)
        return;
    if (FDropDownMenu)
        RemoveFreeNotification(FDropDownMenu);
    FDropDownMenu = Value;
    if (Value)
        FreeNotification(Value);
}

void TDizCustomToolBarButton::SetGlyph(const plat::TBitmap& Value)
{
    FGlyph->Assign(Value);
    MakeDisabledGlyph();
    Invalidate();
}

void TDizCustomToolBarButton::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    // Stored before the shadow is rebuilt, because GenerateShade draws from the button's current
    // image.
    FImageIndex = Value;
    if (FShaded)
        GenerateShade();
    ResizeAndRepaint();
}

void TDizCustomToolBarButton::SetPicture(const TDizGPPicture& Value)
{
    FPicture->Assign(&Value);
    Invalidate();
}

void TDizCustomToolBarButton::SetPictureDisabled(const TDizGPPicture& Value)
{
    FPictureDisabled->Assign(&Value);
    Invalidate();
}

void TDizCustomToolBarButton::SetParentStyler(bool Value)
{
    PaintingWrite(FParentStyler, Value);
}

void TDizCustomToolBarButton::SetShaded(bool Value)
{
    FShaded = Value;
    // During loading the image may not have been read yet, so the shadow waits for Loaded.
    if (Value && !ComponentState().csLoading)
        GenerateShade();
}

void TDizCustomToolBarButton::SetShowCaption(bool Value)
{
    FShowCaption = Value;
    ResizeAndRepaint();
}

void TDizCustomToolBarButton::SetMenuItem(plat::TMenuItem* Item)
{
    if (Item) {
        // Passing the item already bound refreshes the copied values without a second
        // registration.
        if (Item != FMenuItem)
            FreeNotification(Item);
        // The forms layer's menu items carry no action, so there is none to take.
        SetCaption(Item->Caption);
        // Written directly, not through SetDown, so a checked item shows as down even with
        // GroupIndex 0, and no other group member is released.
        FDown = Item->Checked();
        SetEnabled(Item->Enabled);
        SetHint(Item->Hint);
        SetImageIndex(Item->ImageIndex);
        SetVisible(Item->Visible);
    }
    if (FMenuItem && FMenuItem != Item)
        RemoveFreeNotification(FMenuItem);
    // Linked last, so the setters above still run with the previous item in place.
    FMenuItem = Item;
}

int TDizCustomToolBarButton::ToolBarIndex() const
{
    return FZuzAdirAdo ? FZuzAdirAdo->IndexOfToolBarControl(this) : -1;
}

plat::TCustomImageList* TDizCustomToolBarButton::ToolBarImages() const
{
    // A toolbar decides alone: if it has no image list the result is null, even when a quick
    // access toolbar is set.
    if (FZuzAdirAdo)
        return FZuzAdirAdo->Images();
    return FQuickAccess ? FQuickAccess->QuickAccessImages() : nullptr;
}

void TDizCustomToolBarButton::Loaded()
{
    TDizCustomToolBarControl::Loaded();
    // Goes through SetDown so that the group rules apply to the initial state.
    if (FInitialDown != FDown)
        SetDown(FInitialDown);
    if (FShaded)
        GenerateShade();
    AdjustSize();
}

void TDizCustomToolBarButton::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    TDizCustomToolBarControl::Notification(AComponent, Operation);
    if (ComponentState().csDestroying || Operation != plat::TOperation::opRemove)
        return;
    // Only the pointer needs clearing, as the menu itself is going away.
    if (AComponent == FDropDownMenu)
        FDropDownMenu = nullptr;
    else if (AComponent == FMenuItem)
        SetMenuItem(nullptr);
    // Without the null test, a null component would match a button that has no image list and
    // reset its index.
    if (AComponent && AComponent == ToolBarImages())
        SetImageIndex(-1);
}

TZuzAdirAdoMenuButton::TZuzAdirAdoMenuButton(plat::TComponent* AOwner)
    : TDizCustomToolBarButton(AOwner)
{
    SetParentStyler(true);
}
