/*
 * Keeps the fonts, colours and appearance objects a menu is painted with and ties them to one
 * menu. SetMenu passes the menu on to the appearance objects, and the setters that copy a value in
 * then refresh it through RefreshMenu, with remeasuring where item sizes may change. When the
 * linked menu is removed, Notification unlinks all of them again.
 */
#include "ui/menus_styles/DizMenuStyler.h"

#include "ui/menus_styles/MenuSystem.h"

using namespace plat;

TCustomDizMenuStyler::TCustomDizMenuStyler(TComponent* AOwner)
    : TComponent(AOwner)
{
    GetMenuFont(FFont);
    GetMenuFont(FNotesFont);
    // Notes are set two sizes below the menu font, so a size of 9 gives 7, in mid grey.
    FNotesFont.SetSize(FNotesFont.Size() - 2);
    FNotesFont.SetColor(0x808080);
}

TCustomDizMenuStyler::~TCustomDizMenuStyler() = default;

void TCustomDizMenuStyler::SetMenu(TComponent* Value)
{
    TMenuLink::SetMenu(Value);
    if (Value)
        Value->FreeNotification(this);
    FBackground.SetMenu(Value);
    FIconBar.SetMenu(Value);
    FSelectedItem.SetMenu(Value);
    FRootItem.SetMenu(Value);
    FGlyphs.SetMenu(Value);
    FSideBar.SetMenu(Value);
    FSeparator.SetMenu(Value);
    RefreshMenu(false);
}

void TCustomDizMenuStyler::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Compared by address only, as the menu is already going; SetMenu(nullptr) also clears the
    // link in the seven appearance objects.
    if (Operation == TOperation::opRemove && AComponent != nullptr && AComponent == Menu())
        SetMenu(nullptr);
}

void TCustomDizMenuStyler::CopyIn(TPersistent& Target, const TPersistent& Value, bool Remeasure)
{
    Target.Assign(&Value);
    RefreshMenu(Remeasure);
}

void TCustomDizMenuStyler::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    RefreshMenu(true);
}

void TCustomDizMenuStyler::SetNotesFont(const TFont& Value)
{
    FNotesFont.Assign(Value);
    RefreshMenu(true);
}

void TCustomDizMenuStyler::SetUseSystemFont(bool Value)
{
    FUseSystemFont = Value;
    RefreshMenu(true);
}

void TCustomDizMenuStyler::SetAntiAlias(TAntiAlias Value)
{
    FAntiAlias = Value;
    RefreshMenu(true);
}

void TCustomDizMenuStyler::Assign(const TObject* Source)
{
    const auto* src = dynamic_cast<const TCustomDizMenuStyler*>(Source);
    // A failed cast gives null, so a null source ends here too.
    if (!src || src == this)
        return;
    FBackground.Assign(&src->FBackground);
    FIconBar.Assign(&src->FIconBar);
    FSelectedItem.Assign(&src->FSelectedItem);
    FRootItem.Assign(&src->FRootItem);
    FGlyphs.Assign(&src->FGlyphs);
    FSideBar.Assign(&src->FSideBar);
    FSeparator.Assign(&src->FSeparator);
    FFont.Assign(src->FFont);
    FNotesFont.Assign(src->FNotesFont);
    FUseSystemFont = src->FUseSystemFont;
}
