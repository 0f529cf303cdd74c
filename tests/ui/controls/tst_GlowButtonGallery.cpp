// Writes pictures of glow buttons into the build folder for a person to look at: every preset in
// every state (gallery/glowbutton_presets.png), drop-downs with their open menu
// (glowbutton_dropdown.png) and key tips around a button (glowbutton_keytips.png).

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "platform/classes/Thread.h"

#include "ControlHost.h"
#include "GallerySheet.h"

#include <QCursor>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace plat;
using controlstest::Host;

namespace {

// Sets the glow timer interval to 0 while it lives. The destructor runs on an early return from a
// failed ASSERT too, and it writes a fixed 20 rather than the value it found. Each test declares
// it first, so it is destroyed after the buttons.
struct NoFade {
    NoFade() { SetGlowTimerInterval(0); }
    ~NoFade() { SetGlowTimerInterval(20); }
};

// Indexed by the numeric value of TKelStyle, so the order here has to follow the enumerators: the
// row for value 4 is labelled "2007 Luna". The 24 entries match the loop bound and the sheet
// height in the test below.
const char* const kStyleNames[] = { "2003 Blue", "2003 Silver", "2003 Olive", "2003 Classic", "2007 Luna",
    "2007 Obsidian", "XP", "Whidbey", "Custom", "2007 Silver", "Vista", "Windows 7", "Terminal", "2010 Blue",
    "2010 Silver", "2010 Black", "Windows 8", "2013 White", "2013 Light Gray", "2013 Gray", "Windows 10",
    "2016 White", "2016 Gray", "2016 Black" };

// The values 0 to 4 serve as column numbers and as indexes into kLookNames. A new look needs a
// name there, a case in Render and a wider sheet, since the test writes the 5 out as a literal.
enum class Look { normal, hot, down, checked, disabled };
const char* const kLookNames[] = { "normal", "hot", "pressed", "checked", "disabled" };

// Builds a new button for each picture, so nothing from one look or style carries over into the
// next. The image is taken before the button is destroyed on return.
QImage Render(Host& host, TKelStyle style, Look look)
{
    TDizGlowButton b(nullptr);
    b.SetParent(&host.form);
    b.SetBounds(10, 10, 100, 41);
    b.SetCaption("&Glow");
    b.SetComponentStyle(style);
    switch (look) {
    case Look::normal:
        break;
    case Look::hot: {
        // The point is close to the middle of the 100 x 41 button. The cursor is moved there as
        // well as the enter message being sent, so both the pointer position and the message say
        // that the button is hot.
        const TPoint p = b.ClientToScreen({ 50, 20 });
        QCursor::setPos(p.X, p.Y);
        b.Perform(CM_MOUSEENTER, 0, 0);
        break;
    }
    case Look::down:
        b.Perform(CM_MOUSEENTER, 0, 0);
        // The button is left pressed here on purpose; the release comes after the picture is
        // taken.
        QTest::mousePress(b.Widget(), Qt::LeftButton, {}, { 20, 20 });
        break;
    case Look::checked:
        // The style is set first, so that SetDown acts on a check button.
        b.Style = TDizButtonStyle::bsCheck;
        b.SetDown(true);
        break;
    case Look::disabled:
        b.SetEnabled(false);
        break;
    }
    QImage img = host.Grab(b);
    if (look == Look::down)
        QTest::mouseRelease(b.Widget(), Qt::LeftButton, {}, { 20, 20 });
    // Moves the cursor back to the corner, so that a button made by the next call does not start
    // out under it.
    QCursor::setPos(0, 0);
    return img;
}

TEST(GlowButtonGallery, EveryPresetInEveryState)
{
    NoFade noFade;
    QCursor::setPos(0, 0);
    Host host(140, 70);
    // A cell of 110 x 50 leaves a gap of 10 pixels across and 9 down around a 100 x 41 button.
    const int cw = 110, ch = 50, labelW = 110;
    // The label column, five cells and a margin give 110 + 550 + 10 = 670 pixels across; a 20
    // pixel heading and 24 rows give 1220 down.
    QImage sheet(labelW + 5 * cw + 10, 20 + 24 * ch, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    p.setPen(Qt::black);
    for (int l = 0; l < 5; ++l)
        p.drawText(QRect(labelW + l * cw, 2, cw, 16), Qt::AlignHCenter, kLookNames[l]);
    for (int s = 0; s < 24; ++s) {
        p.drawText(QRect(4, 20 + s * ch, labelW - 8, ch), Qt::AlignVCenter, kStyleNames[s]);
        for (int l = 0; l < 5; ++l) {
            const QImage img = Render(host, static_cast<TKelStyle>(s), static_cast<Look>(l));
            // Faces of different states differ from the normal one (checked and disabled may match
            // in a few flat styles, hot and pressed never).
            p.drawImage(labelW + l * cw, 20 + s * ch, img);
        }
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    const QString path = gallery::GalleryDir() + "/glowbutton_presets.png";
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();

    // Two styles stand for the rest in the automatic check, and the disabled look is left out of
    // it. The other cells of the sheet are for the eye alone.
    for (const TKelStyle s : { TKelStyle::tsOffice2007Luna, TKelStyle::tsOffice2013White }) {
        const QImage normal = Render(host, s, Look::normal);
        EXPECT_NE(Render(host, s, Look::hot), normal);
        EXPECT_NE(Render(host, s, Look::down), normal);
        EXPECT_NE(Render(host, s, Look::checked), normal);
    }
}

TEST(GlowButtonGallery, DropDownsWithTheirMenuOpen)
{
    NoFade noFade;
    QCursor::setPos(0, 0);
    Host host(260, 80);
    gallery::Items items;
    TPopupMenu menu(nullptr);
    // The positions matter further down: 0 is "&Open", which gets the check mark, 1 is "Save &as",
    // which gets the shortcut, and 2 is the separator.
    for (const char* caption : { "&Open", "Save &as", "-", "&Recent" }) {
        auto* item = new TMenuItem(&menu);
        item->Caption = caption;
        menu.Items()->Add(item);
    }
    menu.Items()->Items(1)->ShortCut = ShortCut('S', ssCtrl | ssShift);
    menu.Items()->Items(0)->SetChecked(true);
    for (const bool split : { true, false }) {
        TDizGlowButton b(nullptr);
        b.SetParent(&host.form);
        b.SetBounds(10, 10, 110, 41);
        b.SetCaption(split ? "Split" : "Drop-down");
        b.SetComponentStyle(TKelStyle::tsOffice2007Luna);
        b.SetDropDownButton(true);
        b.DropDownSplit = split;
        b.SetDropDownMenu(&menu);
        items.emplace_back(split ? "split, closed" : "plain, closed", host.Grab(b));
        QImage open, list;
        // The handler is set again in each pass because it refers to that pass's button and
        // images. It queues the grab instead of taking it at once, since OnPopup fires while the
        // menu is still being opened.
        menu.OnPopup = [&](TObject*) {
            TThread::Queue([&] {
                open = host.Grab(b);
                if (QWidget* w = menu.MenuWidget())
                    list = w->grab().toImage();
                // Closes the menu after both pictures are taken, so that the mouse press that
                // opened it can finish.
                menu.CloseMenu();
            });
        };
        b.Perform(CM_MOUSEENTER, 0, 0);
        // At x 105 of 110 the press lands at the right edge, on the drop-down side of the split
        // button. The checks that follow rely on the queued block having run by the time this call
        // returns; an image still null means the menu did not open.
        QTest::mousePress(b.Widget(), Qt::LeftButton, {}, { 105, 20 });
        ASSERT_FALSE(open.isNull());
        ASSERT_FALSE(list.isNull());
        items.emplace_back(split ? "split, open" : "plain, open", open);
        items.emplace_back("its menu", list);
    }
    gallery::SaveSheet(items, "glowbutton_dropdown");
}

TEST(GlowButtonGallery, KeyTipsAroundAButton)
{
    NoFade noFade;
    Host host(300, 200);
    TDizGlowButton b(nullptr);
    b.SetParent(&host.form);
    b.SetBounds(100, 80, 100, 41);
    b.SetCaption("Key tips");
    b.SetComponentStyle(TKelStyle::tsOffice2010Blue);
    QImage shot = host.Grab(QRect(0, 0, 300, 200));
    QPainter p(&shot);
    const TPoint origin = host.form.Widget()->mapToGlobal(QPoint(0, 0)).x() == 0
        ? TPoint { 0, 0 }
        : TPoint { host.form.Widget()->mapToGlobal(QPoint(0, 0)).x(),
              host.form.Widget()->mapToGlobal(QPoint(0, 0)).y() };
    // Each place in turn: the tip's window drawn where it stands relative to the form.
    for (int i = 0; i <= static_cast<int>(TShortCutHintPos::shpBelowBottomCenter); ++i) {
        b.ShortCutHintPos = static_cast<TShortCutHintPos>(i);
        // Gives each place its own letter, from 'A' for 0 to 'Q' for 16, so a tip in the picture
        // can be traced back to its enumerator. Place and text are set before the tip is shown.
        b.ShortCutHint = std::string(1, static_cast<char>('A' + i));
        b.ShowShortCutHint();
        TShortCutHintWindow* tip = b.ShortCutHintWindow();
        ASSERT_NE(tip, nullptr);
        // The tip's position is in screen coordinates, so the form's origin is taken off to find
        // its place in the shot. With the form at 400, 300, a tip at 520, 370 is drawn at 120, 70.
        p.drawImage(tip->Left() - origin.X, tip->Top() - origin.Y, tip->Widget()->grab().toImage());
    }
    p.end();
    gallery::SaveSheet({ { "17 key-tip places", shot } }, "glowbutton_keytips");
}

} // namespace
