// Writes pictures of painted toolbars into the build folder for a person to look at
// (gallery/ribbon_toolbar_*.png): button states under three stylers, toolbars in each grip style
// and orientation with caption bands and right handles, and a container on a toolbar.

#include "ButtonPaintFixture.h"
#include "ChildRun.h"
#include "GallerySheet.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/OfficeStyler.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace toolbartest;

namespace {

// A 16 x 16 glyph: a blue square with a white bar on fuchsia.
std::unique_ptr<plat::TBitmap> Picture()
{
    auto g = std::make_unique<plat::TBitmap>();
    g->SetSize(16, 16);
    // Colours are written blue, green, red, so 0xA04010 below is a strong blue. FillRect leaves
    // out the right and bottom edges: the square covers 2 to 13 and leaves a fuchsia rim two
    // pixels wide.
    g->Canvas()->Brush()->SetColor(plat::clFuchsia);
    g->Canvas()->FillRect({ 0, 0, 16, 16 });
    g->Canvas()->Brush()->SetColor(0xA04010);
    g->Canvas()->FillRect({ 2, 2, 14, 14 });
    g->Canvas()->Brush()->SetColor(plat::clWhite);
    g->Canvas()->FillRect({ 5, 7, 11, 9 });
    return g;
}

// One shown form with one toolbar, built anew for each picture so that no hover, press or setting
// carries over to the next.
struct Scene {
    explicit Scene(TToolBarStyle style)
    {
        form.SetBounds(0, 0, 500, 300);
        form.SetColor(0xF0E8E0);
        styler.SetStyle(style);
        bar = new OpenToolBar(&form);
        bar->SetParent(&form);
        bar->SetToolBarStyler(&styler);
        form.Show();
        // Showing the window may take a moment, so the scene waits for up to two seconds before
        // anything is sent to it or grabbed from it.
        testenv::waitUntil([&] { return form.Widget()->isVisible(); }, std::chrono::seconds(2));
    }
    OpenButton* Add(const char* caption)
    {
        auto* b = new OpenButton(&form);
        // The toolbar orders a new child by where it starts. A start far to the right, set before
        // the parent, puts each button after those already laid out.
        b->SetBounds(1000 + 100 * bar->ToolBarControlCount(), 2, 23, 22);
        b->SetGlyph(*Picture());
        b->SetCaption(caption);
        b->SetShowCaption(true);
        b->SetParent(bar);
        return b;
    }
    // Qt renders the toolbar's widget together with its children, so the buttons are in the
    // picture too.
    QImage Grab() { return bar->Widget()->grab().toImage(); }

    // Declared first, so it exists before the form and its controls are built and is destroyed
    // after them. Glow steps then come from Advance and not from real time.
    plat::TManualTickSource ticks;
    plat::TForm form { nullptr };
    // Needs the form as its owner, so it must stay below it; members are destroyed in reverse
    // order, so the styler goes first.
    TZuzAdirAdoOfficeStyler styler { &form };
    OpenToolBar* bar;
};

// The label goes under the picture, and setUp brings a button that is already shown into the
// state.
struct StateRow {
    const char* label;
    std::function<void(OpenButton&)> setUp;
};

TEST(ToolBarPaintGallery, ButtonStatesUnderThreeStylers)
{
    // Where this answers false the test ends without writing a picture.
    if (!testenv::InAProcessOfItsOwn())
        return;
    const std::vector<StateRow> states = {
        { "normal", [](OpenButton&) {} },
        { "hot", [](OpenButton& b) { b.Perform(plat::CM_MOUSEENTER, 0, 0); } },
        { "pressed", [](OpenButton& b) { b.Press(4, 4); } },
        { "checked",
            [](OpenButton& b) {
                b.SetGroupIndex(1);
                b.SetDown(true);
            } },
        { "disabled", [](OpenButton& b) { b.SetEnabled(false); } },
        { "split hot",
            [](OpenButton& b) {
                b.SetDropDownButton(true);
                b.Perform(plat::CM_MOUSEENTER, 0, 0);
            } },
        { "split pressed",
            [](OpenButton& b) {
                b.SetDropDownButton(true);
                b.Press(4, 4);
            } },
        { "image top",
            [](OpenButton& b) {
                b.SetGlyphPosition(TGlyphPosition::gpTop);
                b.Perform(plat::CM_MOUSEENTER, 0, 0);
            } },
    };
    const std::pair<TToolBarStyle, const char*> stylers[]
        = { { TToolBarStyle::bsOffice2003Blue, "office2003" }, { TToolBarStyle::bsOffice2007Luna, "luna" },
              { TToolBarStyle::bsWindows7, "windows7" } };
    // One sheet for each styler, with eight pictures each. The style's short name ends the file
    // name, as in ribbon_toolbar_buttons_luna.
    for (const auto& [style, name] : stylers) {
        gallery::Items items;
        for (const StateRow& row : states) {
            Scene s(style);
            OpenButton* b = s.Add("Bold");
            row.setUp(*b);
            b->Repaint();
            items.emplace_back(row.label, s.Grab());
        }
        gallery::SaveSheet(items, QString("ribbon_toolbar_buttons_") + name);
    }
}

TEST(ToolBarPaintGallery, GripStylesAndOrientations)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    const std::pair<TDragGripStyle, const char*> grips[] = { { TDragGripStyle::dsDots, "dots" },
        { TDragGripStyle::dsSingleLine, "single" }, { TDragGripStyle::dsDoubleLine, "double" },
        { TDragGripStyle::dsFlatDots, "flat dots" }, { TDragGripStyle::dsNone, "none" } };
    // Two sheets, one for each direction, each with the five grip styles side by side.
    for (TDockAlign position : { TDockAlign::daTop, TDockAlign::daLeft }) {
        gallery::Items items;
        for (const auto& [grip, label] : grips) {
            Scene s(TToolBarStyle::bsOffice2007Luna);
            s.styler.SetDragGripStyle(grip);
            s.Add("Cut");
            auto* sep = new TZuzAdirAdoSeparator(&s.form);
            // Starts at 1500, far past the laid-out "Cut", so it takes the place between the two
            // buttons.
            sep->SetBounds(1500, 2, 10, 22);
            sep->SetParent(s.bar);
            s.Add("Paste");
            s.bar->SetShowPopupIndicator(true);
            // Only the first and the last grip style get a caption, so that each sheet shows
            // toolbars with and without the band.
            s.bar->SetShowCaption(grip == TDragGripStyle::dsDots || grip == TDragGripStyle::dsNone);
            s.bar->SetToolBarCaption("&Edit");
            // Turned only after it has been filled, so the whole content is laid out again in the
            // new direction.
            s.bar->SetPosition(position);
            s.bar->Repaint();
            items.emplace_back(label, s.Grab());
        }
        gallery::SaveSheet(items,
            position == TDockAlign::daTop ? "ribbon_toolbar_grips_horizontal"
                                          : "ribbon_toolbar_grips_vertical");
    }
}

TEST(ToolBarPaintGallery, ContainerAndCaptionOptionIndicator)
{
    if (!testenv::InAProcessOfItsOwn())
        return;
    gallery::Items items;
    {
        Scene s(TToolBarStyle::bsOffice2003Blue);
        s.Add("New");
        auto* box = new TZuzAdirAdoContainer(&s.form);
        box->SetBounds(1500, 0, 130, 40);
        box->SetParent(s.bar);
        box->SetContainerCaption("Font");
        box->SetParentStyler(false);
        for (int i = 0; i < 2; ++i) {
            auto* b = new OpenButton(&s.form);
            b->SetGlyph(*Picture());
            // The two buttons start at 8 and 38, measured inside the container, low enough to
            // leave room at its top.
            b->SetBounds(8 + 30 * i, 12, 23, 22);
            b->SetParent(box);
        }
        // Must come before the bounds: automatic sizing would fit the toolbar to its controls
        // again instead of keeping 220 x 48.
        s.bar->SetAutoSize(false);
        s.bar->SetBounds(0, 0, 220, 48);
        s.bar->Repaint();
        items.emplace_back("container", s.Grab());
    }
    {
        Scene s(TToolBarStyle::bsWindows7);
        s.Add("Open");
        // The option indicator belongs in the caption band when there is no right handle, so the
        // handle is off and the caption on.
        s.bar->SetShowRightHandle(false);
        s.bar->SetShowOptionIndicator(true);
        s.bar->SetShowCaption(true);
        s.bar->SetToolBarCaption("File");
        // The picture is changed in place, so the glyph is handed over as bytes.
        s.bar->OptionPicture().LoadFromBytes(Picture()->SaveToBytes());
        items.emplace_back("option indicator", s.Grab());
        // Read only after handle, indicator and caption are set, since these decide where the
        // indicator lies.
        const plat::TRect r = s.bar->GetCaptionOptionIndicatorRect();
        // First a point outside, then one inside: Qt drops a move to where the pointer already is,
        // and the hover would not start.
        QTest::mouseMove(s.bar->Widget(), QPoint(r.Left - 20, r.Top + 2));
        QTest::mouseMove(s.bar->Widget(), QPoint(r.Left + 3, r.Top + 3));
        // Each tick raises the glow by 20, so six ticks bring it to its end at 120, and the
        // picture shows the full hot colour.
        for (int i = 0; i < 6; ++i)
            s.ticks.Advance(static_cast<unsigned>(GlowTimerInterval()));
        items.emplace_back("indicator hot", s.Grab());
    }
    gallery::SaveSheet(items, "ribbon_toolbar_container");
}

} // namespace
