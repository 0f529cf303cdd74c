#pragma once
// The menu styler: everything an owner-drawn menu is painted with. A menu links it with SetMenu,
// which hands the menu to every appearance object so that their changes refresh it.

#include "ui/menus_styles/MenuGlyphsSideBar.h"

#include "ui/foundation/GdiplusBase.h"

class TCustomDizMenuStyler : public plat::TComponent, public TMenuLink {
public:
    explicit TCustomDizMenuStyler(plat::TComponent* AOwner);
    ~TCustomDizMenuStyler() override;

    // Another styler's appearance objects and fonts, and UseSystemFont (without a refresh);
    // MenuBorderColor, AntiAlias and ButtonAppearance stay. Any other source is ignored.
    void Assign(const plat::TObject* Source);
    void SetMenu(plat::TComponent* Value);

    TBackground& Background() { return FBackground; }
    void SetBackground(const TBackground& Value) { CopyIn(FBackground, Value, false); }
    TIconBar& IconBar() { return FIconBar; }
    void SetIconBar(const TIconBar& Value) { CopyIn(FIconBar, Value, false); }
    TSelectedItem& SelectedItem() { return FSelectedItem; }
    void SetSelectedItem(const TSelectedItem& Value) { CopyIn(FSelectedItem, Value, false); }
    TRootItem& RootItem() { return FRootItem; }
    void SetRootItem(const TRootItem& Value) { CopyIn(FRootItem, Value, false); }
    TMenuGlyphs& Glyphs() { return FGlyphs; }
    void SetGlyphs(const TMenuGlyphs& Value) { CopyIn(FGlyphs, Value, false); }
    TSideBar& SideBar() { return FSideBar; }
    void SetSideBar(const TSideBar& Value) { CopyIn(FSideBar, Value, true); }
    TSeparator& Separator() { return FSeparator; }
    void SetSeparator(const TSeparator& Value) { CopyIn(FSeparator, Value, false); }
    plat::TFont& Font() { return FFont; }
    void SetFont(const plat::TFont& Value);
    plat::TFont& NotesFont() { return FNotesFont; }
    void SetNotesFont(const plat::TFont& Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    plat::TColor MenuBorderColor() const { return FMenuBorderColor; }
    void SetMenuBorderColor(plat::TColor Value) { FMenuBorderColor = Value; }
    TMenuButtonAppearance& ButtonAppearance() { return FButtonAppearance; }
    void SetButtonAppearance(const TMenuButtonAppearance& Value) { FButtonAppearance.Assign(&Value); }
    // Cache of the rendered background picture at the size of the last menu painted.
    plat::TBitmap& BackgroundBitmap() { return FBackgroundBitmap; }

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    void CopyIn(plat::TPersistent& Target, const plat::TPersistent& Value, bool Remeasure);

    bool FUseSystemFont = true;
    TSeparator FSeparator { nullptr };
    TBackground FBackground { nullptr };
    plat::TFont FFont;
    TIconBar FIconBar { nullptr };
    TMenuGlyphs FGlyphs { nullptr };
    TRootItem FRootItem { nullptr };
    TSelectedItem FSelectedItem { nullptr };
    TSideBar FSideBar { nullptr };
    plat::TColor FMenuBorderColor = 0x7C7C94;
    plat::TBitmap FBackgroundBitmap;
    plat::TFont FNotesFont;
    TAntiAlias FAntiAlias = TAntiAlias::aaNone;
    TMenuButtonAppearance FButtonAppearance;
};

// The styler a program places on its forms; it adds nothing to the custom styler.
class TDizMenuStyler : public TCustomDizMenuStyler {
public:
    using TCustomDizMenuStyler::TCustomDizMenuStyler;
};
