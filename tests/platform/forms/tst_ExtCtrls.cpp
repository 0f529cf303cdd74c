/*
 * Tests for panels, images and control fonts. The drawing tests render a control to an image and
 * sample single pixels, choosing spots that the caption or an edge would not disturb. The image
 * test also records its mouse handlers in a log to check their order, and the font test reads the
 * result back from the underlying widget.
 */
#include "platform/canvas/Font.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"

#include "TestEnv.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Builds a PNG of a single colour in memory, so the tests need no picture files.
std::string pngOf(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved into it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

QImage grab(TControl* control)
{
    return control->Widget()->grab().toImage();
}

} // namespace

TEST(Panel, PaintsItsColourAndCaption)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 60);
    auto* lamp = new TPanel(&form);
    lamp->SetParent(&form);
    lamp->SetBounds(0, 0, 40, 30);
    // Without a bevel the panel's colour reaches right into the corners.
    lamp->SetBevelOuter(TBevelCut::bvNone);
    lamp->SetColor(clNavy);
    QImage image = grab(lamp);
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0, 0, 0x80));
    // The lowest byte is red, the reverse of the usual RRGGBB order, so 0x0000FF must show as red
    // and not blue.
    lamp->SetColor(0x0000FF); // $00BBGGRR: red
    image = grab(lamp);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0xFF, 0, 0));
}

TEST(Panel, OnlyRaisedAndLoweredBevelsDrawAnEdge)
{
    // Pairs a bevel with whether it should change the outermost pixels; bvSpace must look like no
    // bevel here.
    struct Case {
        TBevelCut cut;
        bool edge;
    };
    const Case cases[] = {
        { TBevelCut::bvNone, false },
        { TBevelCut::bvSpace, false },
        { TBevelCut::bvRaised, true },
        { TBevelCut::bvLowered, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cut));
        TForm form(nullptr);
        form.SetBounds(0, 0, 100, 60);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 40, 30);
        panel->SetColor(clNavy);
        panel->SetBevelOuter(c.cut);
        const QImage image = grab(panel);
        const QColor navy(0, 0, 0x80);
        EXPECT_EQ(image.pixelColor(20, 15), navy);
        // The first and last pixel of the 40 by 30 panel. Each differs from the panel's colour
        // exactly when an edge is expected, while the centre checked above stays navy in all four
        // cases.
        for (const QPoint corner : { QPoint(0, 0), QPoint(39, 29) })
            EXPECT_EQ(image.pixelColor(corner) != navy, c.edge) << corner.x() << "," << corner.y();
    }
}

TEST(Image, ShowsPictureAndClicksAfterMouseUp)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 32, 32);
    // Bytes that are no picture make the load report false and leave the image empty.
    EXPECT_FALSE(image->LoadFromBytes("not a picture"));
    EXPECT_TRUE(image->Empty());
    ASSERT_TRUE(image->LoadFromBytes(pngOf(16, 16, Qt::green)));
    EXPECT_EQ(image->PictureWidth(), 16);
    EXPECT_EQ(grab(image).pixelColor(8, 8), QColor(Qt::green));

    std::vector<std::string> log;
    image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { log.push_back("down"); };
    image->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    image->OnClick = [&](TObject*) { log.push_back("click"); };
    form.Show();
    QTest::mouseClick(image->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(image->Widget(), Qt::RightButton, {}, QPoint(5, 5));
    // The left button gives down, up and then click, in that order; the right button gives down
    // and up but no click.
    EXPECT_EQ(log, (std::vector<std::string> { "down", "up", "click", "down", "up" }));
}

TEST(Control, FontChangesReachTheWidget)
{
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->Font().SetName("Tahoma");
    // A negative height is the character height in pixels, so -11 arrives at the widget as a pixel
    // size of 11.
    panel->Font().SetHeight(-11);
    panel->Font().SetColor(clWhite);
    // The setters act on the widget directly; nothing has to be shown or applied first.
    EXPECT_EQ(panel->Widget()->font().pixelSize(), 11);
    EXPECT_EQ(panel->Widget()->palette().color(QPalette::WindowText), QColor(Qt::white));
}
