// Writes the ribbon's key tips into the build folder for a person to look at:
// gallery/ribbon_groups_keytips_tabs.png (Alt tapped: a tip on each tab, placed below, left, top
// and right of its tab) and gallery/ribbon_groups_keytips_buttons.png (a tab's tip typed: the tips
// of its groups' buttons, small buttons by row and large ones below). The key-tip windows are
// drawn over the pager where they stand on the screen.

#include "GallerySheet.h"
#include "KeyTipFixture.h"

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
        Group("Editing", { { "Find", "FD", S::bsLarge }, { "Replace", "R", S::bsLarge } });
    }
    struct Button {
        const char* caption;
        const char* tip;
        S state;
    };
    void Group(const char* Caption, std::vector<Button> Buttons)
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
    }
    // The pager as painted, with every key-tip window on screen drawn where it stands.
    QImage Picture()
    {
        QImage picture = r.pager->Widget()->grab().toImage();
        const QPoint origin = r.pager->Widget()->mapToGlobal(QPoint(0, 0));
        QPainter p(&picture);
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
};

} // namespace

TEST(KeyTipGallery, TipsOnTabsAndOnButtons)
{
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
