// Writes the ribbon's key tips into the build folder for a person to look at:
// gallery/ribbon_groups_keytips_tabs.png (Alt tapped: a tip on each tab, placed below, left, top
// and right of its tab) and gallery/ribbon_groups_keytips_buttons.png (a tab's tip typed: the tips
// of its groups' buttons, small buttons by row and large ones below). The key-tip windows are
// drawn over the pager where they stand on the screen; gallery/ribbon_groups_keytips_compact.png
// (a compact group's tip typed: its compact window open below it, the tips of the group's buttons
// inside).

#include "ChildRun.h"
#include "GallerySheet.h"
#include "KeyTipFixture.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using keytiptest::KeyTipRibbon;
using S = TButtonSizeState;

namespace {

// A ribbon ready for pictures: real tab captions, a caption band, groups of glow buttons.
struct GalleryRibbon : KeyTipRibbon {
    GalleryRibbon()
    {
        r.pager->TabTextWidth = nullptr; // measured in the real font
        r.pager->Caption().SetCaption("Report - Tessaly");
        home = AddPage("Home", "H");
        TDizPage* insert = AddPage("Insert", "N");
        TDizPage* design = AddPage("Design", "G");
        TDizPage* view = AddPage("View", "W");
        insert->SetShortCutHintPos(TShortCutHintPos::shpLeft);
        design->SetShortCutHintPos(TShortCutHintPos::shpTop);
        view->SetShortCutHintPos(TShortCutHintPos::shpRight);
        r.pager->ResetTabSizes();
        r.pager->FitTabs();
        Group("Clipboard",
            { { "Paste", "V", S::bsLarge }, { "Cut", "X", S::bsLabel }, { "Copy", "C", S::bsLabel },
                { "Format", "FP", S::bsLabel } });
        Group("Font",
            { { "Bold", "1", S::bsLabel }, { "Italic", "2", S::bsLabel }, { "Underline", "3", S::bsLabel },
                { "Grow", "FG", S::bsLabel }, { "Shrink", "FK", S::bsLabel } });
        editing = Group("Editing", { { "Find", "FD", S::bsLarge }, { "Replace", "R", S::bsLarge } });
    }
    struct Button {
        const char* caption;
        const char* tip;
        S state;
    };
    TZuzAdirAdo* Group(const char* Caption, std::vector<Button> Buttons)
    {
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetToolBarCaption(Caption);
        home->AddZuzAdirAdo(bar);
        bar->MarkPropertiesLoaded();
        for (const Button& b : Buttons) {
            auto* glow = new TDizGlowButton(&r.form);
            glow->SetCaption(b.caption);
            glow->ShortCutHint = b.tip;
            glow->ShortCutHintPos = TShortCutHintPos::shpAuto;
            glow->SetParent(bar);
            glow->SetButtonSizeState(b.state);
            glow->SetMaxButtonSizeState(b.state);
            glow->SetAutoSize(true);
            buttons[b.tip] = glow;
        }
        home->ArrangeToolBars();
        return bar;
    }
    // The pager as painted (or the whole form), with every key-tip window on screen and, when
    // given, an open compact window drawn where they stand.
    QImage Picture(QWidget* Area = nullptr, plat::TForm* Popup = nullptr)
    {
        if (!Area)
            Area = r.pager->Widget();
        QImage picture = Area->grab().toImage();
        const QPoint origin = Area->mapToGlobal(QPoint(0, 0));
        QPainter p(&picture);
        if (Popup && Popup->Visible())
            p.drawPixmap(Popup->Left() - origin.x(), Popup->Top() - origin.y(), Popup->Widget()->grab());
        auto draw = [&](TShortCutHintWindow* w) {
            if (TipShown(w))
                p.drawPixmap(w->Left() - origin.x(), w->Top() - origin.y(), w->Widget()->grab());
        };
        for (int i = 0; i < r.pager->DizPageCount(); ++i)
            draw(r.Page(i)->ShortCutHintWindow());
        for (const auto& [tip, b] : buttons)
            draw(b->ShortCutHintWindow());
        return picture;
    }
    TDizPage* home;
    TZuzAdirAdo* editing = nullptr;
};

} // namespace

TEST(KeyTipGallery, TipsOnTabsAndOnButtons)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    GalleryRibbon k;
    k.Start();
    k.TapAlt();
    ASSERT_TRUE(k.Mode());
    gallery::SaveSheet({ { "Alt: tab key tips", k.Picture() } }, "ribbon_groups_keytips_tabs");

    k.Type("h");
    ASSERT_TRUE(k.home->ToolBarShortCutShowing());
    const QImage all = k.Picture();
    k.Type("f");
    EXPECT_TRUE(k.ButtonTipShown("FP"));
    EXPECT_FALSE(k.ButtonTipShown("V"));
    gallery::SaveSheet({ { "H: the page's button tips", all }, { "then F: narrowed", k.Picture() } },
        "ribbon_groups_keytips_buttons");
}

TEST(KeyTipGallery, TipsInsideACompactWindow)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    GalleryRibbon k;
    // The Font group folds into its compact button, tip ZF.
    TZuzAdirAdo* font = dynamic_cast<TZuzAdirAdo*>(k.home->ZuzAdirAdos(1));
    ASSERT_NE(font, nullptr);
    TToolBarCompactMode::Of(*font).SetCompactCaption("Font");
    TToolBarCompactMode::Of(*font).SetCompactShortCutHint("ZF");
    TToolBarCompactMode::Of(*font).SetCompact(true);
    k.buttons["ZF"] = TToolBarCompactMode::Of(*font).CompactButton();
    k.r.form.SetBounds(0, 0, 700, 320);
    k.Start();
    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(k.ButtonTipShown("ZF"));
    const QImage page = k.Picture(k.r.form.Widget());
    k.Type("zf");
    TCompactWindow* window = TToolBarCompactMode::Of(*font).CompactWindow();
    ASSERT_TRUE(window->Visible());
    ASSERT_TRUE(ToolBarKeyTips(*TToolBarCompactMode::Of(*font).SelfClone()).CompactKeyTipsShowing());
    EXPECT_TRUE(k.ButtonTipShown("1"));
    EXPECT_TRUE(k.ButtonTipShown("FK"));
    EXPECT_FALSE(k.ButtonTipShown("V")) << "the page's tips made way";
    const QImage open = k.Picture(k.r.form.Widget(), window);
    ASSERT_TRUE(testenv::waitUntil([&] { return window->Active(); }));
    k.Keys("f");
    const QImage narrowed = k.Picture(k.r.form.Widget(), window);
    EXPECT_TRUE(k.ButtonTipShown("FG"));
    EXPECT_FALSE(k.ButtonTipShown("1"));
    gallery::SaveSheet(
        { { "H: the page's tips, the compact group's ZF", page },
            { "ZF: the compact window with its buttons' tips", open }, { "then F: narrowed", narrowed } },
        "ribbon_groups_keytips_compact");
}
