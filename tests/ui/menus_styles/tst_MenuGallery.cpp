// Writes pictures of styled drop-downs, popups and a menu bar into the build folder
// (gallery/menu_*.png) for a person to look at, and checks that each holds the menu's colours.
#include "GallerySheet.h"
#include "ui/menus_styles/MenuDrawing.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "SampleMenu.h"

#include <cstdlib>
#include <functional>

using namespace plat;

namespace {

using gallery::GalleryDir;

// Lays the items out on a throwaway canvas first, because FixedMenu needs the finished width and
// height when it is created.
QImage DropDown(TDizMenuStyler& s, bool popup, int selected, int count = 16)
{
    TCustomImageList images(nullptr);
    menusample::FillImages(images);
    const std::vector<TMenuItemFacts> items = menusample::Items(count, popup, &images);
    testpaint::CanvasSurface measure(10, 10);
    const menusample::LaidOut layout = menusample::LayOut(items, s, measure.canvas);
    menutest::FixedMenu m(layout.width, layout.height);
    // A drop-down gets the rectangle of a bar item that ends at y = 0, right above it, so its
    // frame can open towards the bar; a popup gets none.
    if (!popup)
        m.ownerBarItem = TRect { 2, -20, 50, 0 };
    menusample::Paint(items, layout, s, m, m.client.canvas, selected);
    return m.Composed();
}

// Paints the drop-down first, because the bar is made 120 pixels wider than it, and then joins
// both in one picture.
QImage WithBar(TDizMenuStyler& s)
{
    const QImage drop = DropDown(s, false, 2, 8);
    menutest::FixedMenu bar(drop.width() + 120, 22);
    bar.barClient = TRect { 0, 0, drop.width() + 120, 22 };
    const char* names[] = { "File", "Edit", "View" };
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        TMenuItemFacts f = menutest::BarItem(names[i]);
        const int w = 48;
        // Must be set before the item is drawn, since the last item of the row also paints the
        // rest of the bar, here from x = 144 on.
        bar.lastInRow = i == 2;
        DrawMenuItem(f, &s, bar, bar.client.canvas, { x, 0, x + w, 22 }, false,
            i == 0 ? TOwnerDrawState { odSelected } : TOwnerDrawState { 0 });
        x += w;
    }
    const QImage& top = bar.client.finish();
    QImage out(top.width(), top.height() + drop.height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, top);
    // One row up, so the drop-down's top row covers the bar's bottom row: with a bar 22 high it
    // starts at y = 21.
    p.drawImage(1, top.height() - 1, drop);
    return out;
}

// Checks the colours on the unscaled pictures; a miss only records a failure, so the sheet is
// still written and can be looked at.
void Save(const std::vector<std::pair<QString, QImage>>& items, const QString& name)
{
    const QImage sheet = gallery::LabelledSheet(items, 0, QColor(230, 230, 230));
    for (const auto& [label, img] : items) {
        // Every picture shows the background colour and the frame colour of its styler.
        bool background = false, border = false;
        for (int y = 0; y < img.height(); ++y)
            for (int i = 0; i < img.width(); ++i) {
                const TColor c = menutest::At(img, i, y);
                // Both numbers are styler defaults that no styler in the test below changes; a
                // picture with another background or menu border would fail here.
                background = background || c == 0xFFFAFD;
                border = border || c == 0x7C7C94;
            }
        EXPECT_TRUE(background && border) << label.toStdString();
    }
    // Doubling without smoothing turns each pixel into a 2 x 2 block, so edges stay as sharp as
    // they were painted.
    const QImage big = sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString path = GalleryDir() + "/" + name + ".png";
    ASSERT_TRUE(big.save(path)) << path.toStdString();
}

TEST(MenuGallery, DropDownsAndPopupsAtTwoScales)
{
    for (int ppi : { 96, 144 }) {
        menutest::ScaledMenuFont font(ppi);
        std::vector<std::pair<QString, QImage>> sheet;
        TDizMenuStyler plain(nullptr);
        sheet.emplace_back("drop-down", DropDown(plain, false, 2));
        TDizMenuStyler side(nullptr);
        side.SideBar().SetVisible(true);
        side.SideBar().Caption = "Tessaly";
        side.SideBar().ShadowColor = 0x400000;
        // A TColor has red in its low byte: 0xA06030 is red 0x30, green 0x60, blue 0xA0, so the
        // band runs from a lighter to a darker blue.
        side.SideBar().Background().SetColor(0xA06030);
        side.SideBar().Background().SetColorTo(0x602000);
        sheet.emplace_back("side bar", DropDown(side, false, 5));
        TDizMenuStyler mirror(nullptr);
        mirror.SelectedItem().SetColor(0xDDF4FF);
        mirror.SelectedItem().SetColorTo(0x9EE6FF);
        mirror.SelectedItem().SetColorMirror(0x47D5FF);
        mirror.SelectedItem().SetColorMirrorTo(0x9FF0FF);
        mirror.Separator().GradientWidth = 40;
        mirror.SetAntiAlias(TAntiAlias::aaAntiAlias);
        sheet.emplace_back("popup, anti-aliased", DropDown(mirror, true, 1));
        // The styler of the side bar picture again, so the drop-down under the bar has the band
        // too.
        sheet.emplace_back("bar", WithBar(side));
        TDizMenuStyler picture(nullptr);
        TBitmap mark;
        mark.SetSize(60, 60);
        mark.Canvas()->Brush()->SetColor(0x00FF00); // the corner colour: transparent
        mark.Canvas()->FillRect({ 0, 0, 60, 60 });
        mark.Canvas()->Brush()->SetColor(0xF0E0D0);
        mark.Canvas()->Pen()->SetColor(0xE0C8B0);
        mark.Canvas()->Ellipse(2, 2, 58, 58);
        picture.Background().SetImage(&mark);
        picture.Background().SetPosition(TBackgroundPosition::bpBottomRight);
        picture.Background().SetOffsetX(-6);
        picture.Background().SetOffsetY(-6);
        picture.IconBar().SetSeparatorColor(0xBBA0A1);
        sheet.emplace_back("background picture", DropDown(picture, true, 3, 10));
        Save(sheet, QString("menu_%1dpi").arg(ppi));
    }
}

} // namespace
