// Pictures of the data-aware glow button for a person to look at: the twenty navigator glyphs at
// eight times their size (gallery/dbglow_glyphs.png) and a row of the eleven buttons, enabled and
// disabled, as they show on a form (gallery/dbglow_row.png).

#include "ui/controls/DBDizGlowButton.h"

#include "platform/canvas/Bitmap.h"

#include "ControlHost.h"
#include "GallerySheet.h"

#include <QCursor>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace plat;
using controlstest::Host;
using enum TDBGlowButtonType;

namespace {

constexpr TDBGlowButtonType kTypes[]
    = { dbFirst, dbPrior, dbNext, dbLast, dbInsert, dbAppend, dbDelete, dbEdit, dbPost, dbCancel, dbRefresh };

} // namespace

TEST(DBGlowButtonGallery, TheTwentyGlyphs)
{
    gallery::Items items;
    for (const TDBGlowButtonType t : kTypes) {
        if (t == dbAppend)
            continue; // shares the insert glyph
        for (const bool enabled : { true, false }) {
            const std::string name = DBGlyphResourceName(t, enabled);
            TBitmap bmp;
            ASSERT_TRUE(LoadDBGlyphResource(name, bmp)) << name;
            ASSERT_EQ(bmp.Width(), 16);
            ASSERT_EQ(bmp.Height(), 16);
            // Only the four colours of the glyph set, fuchsia around the edge.
            const QImage& img = bmp.Image();
            EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 255));
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QColor c = img.pixelColor(x, y);
                    const bool known = c == QColor(255, 0, 255) || c == QColor(128, 128, 128)
                        || c == (enabled ? QColor(0, 0, 0) : QColor(192, 192, 192));
                    ASSERT_TRUE(known) << name << " at " << x << "," << y;
                }
            items.emplace_back(QString::fromStdString(name), img);
        }
    }
    EXPECT_EQ(items.size(), 20u);
    TBitmap lower;
    EXPECT_TRUE(LoadDBGlyphResource("dbimgfirstd", lower)) << "names ignore case";
    EXPECT_FALSE(LoadDBGlyphResource("DBIMGNONE", lower));
    EXPECT_EQ(DBGlyphResourceName(dbCustom, true), "");
    // Ten columns, enabled above disabled, each glyph at 8x.
    QImage sheet(10 * 140 + 10, 2 * 150 + 10, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    p.setPen(Qt::black);
    for (size_t i = 0; i < items.size(); ++i) {
        const int x = 10 + static_cast<int>(i / 2) * 140, y = 5 + static_cast<int>(i % 2) * 150;
        p.drawImage(QRect(x, y, 128, 128), items[i].second);
        p.drawText(QRect(x - 5, y + 130, 138, 16), Qt::AlignHCenter, items[i].first);
    }
    p.end();
    ASSERT_TRUE(sheet.save(gallery::GalleryDir() + "/dbglow_glyphs.png"));
}

TEST(DBGlowButtonGallery, ARowOfTheElevenButtons)
{
    QCursor::setPos(0, 0);
    SetGlowTimerInterval(0);
    Host host(11 * 66 + 10, 90);
    TMemDataSet set(nullptr, { "07:00 Wake", "12:30 Lunch", "22:00 Sleep" });
    TDataSource source(nullptr);
    source.SetDataSet(&set);
    std::vector<std::unique_ptr<TDBDizGlowButton, ComponentDeleter>> buttons;
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        buttons.emplace_back(new TDBDizGlowButton(nullptr));
        TDBDizGlowButton& b = *buttons.back();
        b.SetParent(&host.form);
        b.SetBounds(5 + static_cast<int>(i) * 66, 5, 62, 28);
        b.SetShowCaption(false);
        b.SetDBButtonType(kTypes[i]);
        b.SetDataSource(&source);
    }
    auto grabRow = [&] { return host.Grab(QRect(0, 0, host.form.Width(), 38)); };
    set.Open();
    set.Next(); // a middle record: every move, edit and delete offered
    const QImage browse = grabRow();
    set.Edit(); // only post and cancel
    const QImage editing = grabRow();
    set.Cancel();
    set.Close();
    const QImage closed = grabRow();
    EXPECT_NE(browse, editing);
    EXPECT_NE(browse, closed);
    // The three rows one under another at twice their size.
    QImage sheet(browse.width() + 130, 3 * browse.height() + 20, QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    p.setPen(Qt::black);
    const std::pair<const char*, const QImage*> rows[]
        = { { "browse, middle", &browse }, { "edit", &editing }, { "closed", &closed } };
    for (int i = 0; i < 3; ++i) {
        p.drawText(
            QRect(4, 5 + i * (browse.height() + 5), 120, browse.height()), Qt::AlignVCenter, rows[i].first);
        p.drawImage(125, 5 + i * (browse.height() + 5), *rows[i].second);
    }
    p.end();
    const QImage big = sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ASSERT_TRUE(big.save(gallery::GalleryDir() + "/dbglow_row.png"));
    SetGlowTimerInterval(20);
}
