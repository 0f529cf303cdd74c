// The GDI+ picture: raw bytes kept as loaded, format detection, sizes, drawing and events.
#include "../../platform/gdiplus/MetafileBytes.h"
#include "CpuTime.h"
#include "HTMLPaper.h"
#include "TestImages.h"
#include "TimeFactor.h"

#include "platform/canvas/Bitmap.h"
#include "platform/classes/SysUtils.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizImageBytes.h"
#include "ui/foundation/GPGraphics.h"

#include <QResource>

#include <gtest/gtest.h>

#include <functional>

using namespace plat;
using htmltest::Paper;

namespace {

// Fixture for the tests that need picture files. A skip in SetUp keeps the test body from running,
// so the bodies can rely on the folder being there.
class DizGPPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (htmltest::TestImageFolder().empty())
            GTEST_SKIP() << "python3-pil could not make the test pictures";
    }
    static std::string File(const std::string& name) { return htmltest::TestImageFolder() + "/" + name; }

    // Each test gets its own fixture object and so its own directory; the resource test builds its
    // files in it.
    testenv::TempDir dir;
};

// Writes the change and clear events into one string, so a test can check their order as well as
// their number. The handlers hold this object's address, so it must not be moved or copied while
// the picture can still fire.
struct EventLog {
    std::string events;
    void Watch(TDizGPPicture& p)
    {
        p.OnChange = [this](TObject*) { events += "change;"; };
        p.OnClear = [this](TObject*) { events += "clear;"; };
    }
};

// Draws on a fresh sheet each time, so earlier draws cannot show through. x and y are positions on
// the sheet, not in the picture, and a spot nothing was painted on reads as white.
QRgb PixelAfterDraw(TDizGPPicture& picture, const TRect& r, int x, int y, int w = 60, int h = 40)
{
    Paper p(w, h);
    p.canvas.StretchDraw(r, &picture);
    return p.Finish().pixel(x, y);
}

// Compares channel by channel because JPEG is lossy and gives back colours slightly off. With the
// default of 24, a red of 231 still passes for 255 and 230 does not; alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(DizGPPicture, ANewPictureIsEmptyAndDrawsNothing)
{
    TDizGPPicture picture;
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(picture.PictureFormat(), TPictureFormat::pfNone);
    EXPECT_FALSE(picture.GetImageSizes());
    Paper p(20, 20);
    p.canvas.StretchDraw(Rect(0, 0, 20, 20), &picture);
    EXPECT_TRUE(htmltest::InkBox(p.Finish()).isNull());
}

TEST(DizGPPicture, FormatIsReadFromTheFirstBytes)
{
    // Pads the signature with zeros to 44 bytes, the length at which the rows below begin to get a
    // format, so a row's result depends on its first bytes and not on its being short.
    auto bytes = [](std::initializer_list<int> head) {
        std::string s(44, '\0');
        size_t i = 0;
        for (int b : head)
            s[i++] = static_cast<char>(b);
        return s;
    };
    struct Row {
        const char* name;
        std::string data;
        TPictureFormat format;
    } rows[] = {
        { "bmp", bytes({ 'B', 'M' }), TPictureFormat::pfBMP },
        { "tiffIntel", bytes({ 'I', 'I', 42, 0 }), TPictureFormat::pfTiff },
        { "tiffIntelWrongMagic", bytes({ 'I', 'I', 43, 0 }), TPictureFormat::pfNone },
        { "tiffMotorola", bytes({ 'M', 'M', 0, 42 }), TPictureFormat::pfTiff },
        { "tiffMotorolaWrongMagic", bytes({ 'M', 'M', 42, 0 }), TPictureFormat::pfNone },
        { "jpeg", bytes({ 0xFF, 0xD8 }), TPictureFormat::pfJPG },
        { "png", bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A }), TPictureFormat::pfPNG },
        { "pngBadTail", bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B }), TPictureFormat::pfNone },
        { "placeableMetafile", bytes({ 0xD7, 0xCD, 0xC6, 0x9A }), TPictureFormat::pfMetaFile },
        { "gif", bytes({ 'G', 'I', 'F', '8', '9', 'a' }), TPictureFormat::pfGIF },
        { "icon", bytes({ 0, 0, 1, 0 }), TPictureFormat::pfICO },
        { "unknown", bytes({ 1, 2, 3, 4 }), TPictureFormat::pfNone },
        // Too short for the metafile check: 43 bytes are nothing, whatever they start with.
        { "pngCutTo43Bytes", bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A }).substr(0, 43),
            TPictureFormat::pfNone },
        { "bmpCutTo43Bytes", bytes({ 'B', 'M' }).substr(0, 43), TPictureFormat::pfNone },
    };
    for (const Row& row : rows) {
        TDizGPPicture picture;
        picture.ReadData(row.data);
        EXPECT_EQ(picture.PictureFormat(), row.format) << row.name;
    }
    // The leading 1, 0, 0, 0 is not what marks an EMF: its signature " EMF" sits in bytes 40 to
    // 43, the last four of the 44. That is why shorter data cannot be checked for it.
    std::string emf = bytes({ 1, 0, 0, 0 });
    emf[40] = ' ';
    emf[41] = 'E';
    emf[42] = 'M';
    emf[43] = 'F';
    TDizGPPicture picture;
    picture.ReadData(emf);
    EXPECT_EQ(picture.PictureFormat(), TPictureFormat::pfMetaFile);
}

TEST_F(DizGPPictureTest, EveryFormatDecodesToItsSizeAndPixels)
{
    struct Row {
        const char* file;
        TPictureFormat format;
        int w, h;
        QRgb inside;
    } rows[] = {
        { "red_clear.png", TPictureFormat::pfPNG, 20, 10, qRgb(255, 0, 0) },
        { "blue.jpg", TPictureFormat::pfJPG, 16, 8, qRgb(0, 0, 255) },
        { "yellow.ico", TPictureFormat::pfICO, 16, 16, qRgb(255, 255, 0) },
        { "magenta.tif", TPictureFormat::pfTiff, 8, 4, qRgb(255, 0, 255) },
        { "anim.gif", TPictureFormat::pfGIF, 10, 10, qRgb(255, 0, 0) },
        { "green.bmp", TPictureFormat::pfBMP, 12, 6, qRgb(0, 255, 0) },
    };
    for (const Row& row : rows) {
        TDizGPPicture picture;
        // Matters for the BMP row: with the automatic transparency on, the bitmap would be drawn
        // by another path, which makes the colour of its bottom-left pixel clear.
        picture.SetTransparentBitmap(false);
        picture.LoadFromFile(File(row.file));
        ASSERT_FALSE(picture.Empty()) << row.file;
        EXPECT_EQ(picture.PictureFormat(), row.format) << row.file;
        EXPECT_EQ(picture.Width(), row.w) << row.file;
        EXPECT_EQ(picture.Height(), row.h) << row.file;
        EXPECT_EQ(picture.GetFileName(), File(row.file));
        EXPECT_TRUE(Near(PixelAfterDraw(picture, Rect(0, 0, row.w, row.h), 2, 2), row.inside)) << row.file;
        // Two pixels right of the picture the sheet must still be white, so the draw kept to its
        // rectangle; for the 20 pixel wide PNG this reads x = 22.
        EXPECT_EQ(PixelAfterDraw(picture, Rect(0, 0, row.w, row.h), row.w + 2, 2), qRgb(255, 255, 255))
            << row.file;
    }
}

// A picture's size is read from its file's header: no pixel is made for it, so a metafile framing
// kilometres costs what a small one does, and a file cut short after its header still tells the
// size it states (which a decode would not find). A bitmap file is the exception: its rows are
// counted against its length, and one cut short is damaged.
TEST_F(DizGPPictureTest, SizesAreReadFromTheHeaderAlone)
{
    // Gives the first keep bytes of a test file, or the whole file by default.
    const auto file = [this](const char* name, size_t keep = std::string::npos) {
        return testenv::readFile(File(name)).substr(0, keep);
    };
    // Bytes 24 to 39 of an EMF header hold its frame as four 32-bit numbers in units of 0.01 mm.
    // Only these are replaced, so the stated size changes while the records stay as they were.
    const auto framed = [](int left, int top, int right, int bottom) {
        QByteArray emf = mftest::Emf({});
        emf.replace(24, 16, mftest::Le().rect(left, top, right, bottom).b);
        return emf.toStdString();
    };
    // The PNG up to its first data chunk's type, the JPEG up to the end of its scan header: the
    // compressed pixels are gone.
    std::string png = file("red_clear.png");
    // Must stop the test when nothing is found: npos + 4 wraps round to 3, and the PNG would be
    // cut to three bytes without a word.
    ASSERT_NE(png.find("IDAT"), std::string::npos);
    png.resize(png.find("IDAT") + 4);
    std::string jpeg = file("blue.jpg");
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // The two bytes after the marker are the segment's length, high byte first, and count
    // themselves: a length of 12 ends the header 14 bytes after the marker's start. The casts keep
    // bytes above 0x7F from turning negative.
    jpeg.resize(scan + 2
        + ((static_cast<std::uint8_t>(jpeg[scan + 2]) << 8) | static_cast<std::uint8_t>(jpeg[scan + 3])));
    // A GIF's header, screen and first image descriptor, without the image's data.
    static const char gif[] = "GIF89a\x1e\x00\x14\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x1e\x00\x14\x00\x00";
    // A row with 0 x 0 and Unknown stands for bytes whose size cannot be told. The GIF row passes
    // its length by sizeof because the data holds zero bytes, at which a plain C string would end;
    // the -1 drops the terminator.
    struct Row {
        const char* name;
        std::string bytes;
        int w, h;
        TImageBytesFormat format;
    } rows[] = {
        // 0.01 mm at 96 pixels an inch; a frame stated right to left reads as the same frame.
        { "EMF framed 145 m tall", framed(0, 0, 1270, 14500000), 48, 548031, TImageBytesFormat::MetaFile },
        { "EMF framed 3.9 km wide, inverted", framed(390000000, 0, 0, 1270), 14740157, 48,
            TImageBytesFormat::MetaFile },
        { "WMF with its placeable header", mftest::Wmf({}).toStdString(), 48, 48,
            TImageBytesFormat::MetaFile },
        { "WMF without a placeable header", mftest::Wmf({}).mid(22).toStdString(), 0, 0,
            TImageBytesFormat::Unknown },
        { "PNG cut at its pixel data", png, 20, 10, TImageBytesFormat::Png },
        { "JPEG cut after its scan header", jpeg, 16, 8, TImageBytesFormat::Jpeg },
        { "BMP of its headers alone, damaged", file("green.bmp", 54), 0, 0, TImageBytesFormat::Unknown },
        { "whole BMP", file("green.bmp"), 12, 6, TImageBytesFormat::Bmp },
        { "GIF cut after its image descriptor", std::string(gif, sizeof gif - 1), 30, 20,
            TImageBytesFormat::Gif },
        { "whole PNG", file("halves.png"), 20, 10, TImageBytesFormat::Png },
        { "whole icon", file("yellow.ico"), 16, 16, TImageBytesFormat::Icon },
        { "whole TIFF", file("magenta.tif"), 8, 4, TImageBytesFormat::Tiff },
        { "whole animation", file("anim.gif"), 10, 10, TImageBytesFormat::Gif },
    };
    // Once untimed: the first probe of a format loads its image plugin, which on a virtual machine
    // with dear page faults took up to the whole bound.
    for (const Row& row : rows) {
        TDizGPPicture picture;
        picture.ReadData(row.bytes);
        picture.GetImageSizes();
        ImageBytesInfo(row.bytes);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counter is read before the picture exists and again after both ways of asking for
        // the size, so a decode by either of them would show.
        const std::uint64_t made = ImagePixelsMade();
        const double start = testenv::threadCpuSeconds();
        TDizGPPicture picture;
        picture.ReadData(row.bytes);
        // True even for the rows that end up 0 x 0: the result says that there were bytes to look
        // at, not that a size was found in them.
        EXPECT_TRUE(picture.GetImageSizes());
        // One pixel of slack is for rounding: 145 m is 145000 mm, and 145000 / 25.4 * 96 is about
        // 548031.5.
        EXPECT_NEAR(picture.Width(), row.w, 1);
        EXPECT_NEAR(picture.Height(), row.h, 1);
        // The free function must agree with the picture exactly, since the slack above applies
        // only to the expected numbers.
        const TImageBytesInfo info = ImageBytesInfo(row.bytes);
        EXPECT_EQ(info.Width, picture.Width());
        EXPECT_EQ(info.Height, picture.Height());
        EXPECT_EQ(info.Format, row.format);
        EXPECT_EQ(ImagePixelsMade(), made);
        // Counts the processor time of this thread, so waiting for other work does not use up the
        // bound, which is scaled by the machine's time factor.
        EXPECT_LT(testenv::threadCpuSeconds() - start, 0.05 * testenv::timeFactor());
    }
}

// A picture read from a form resource knows no size until it is asked for one.
TEST_F(DizGPPictureTest, ReadDataLeavesTheSizesZeroUntilGetImageSizes)
{
    struct Row {
        const char* file;
        int w, h;
    } rows[] = { { "red_clear.png", 20, 10 }, { "blue.jpg", 16, 8 }, { "green.bmp", 12, 6 } };
    for (const Row& row : rows) {
        TDizGPPicture picture;
        EventLog log;
        log.Watch(picture);
        // Takes the bytes without firing an event or measuring them, unlike LoadFromFile, after
        // which the width is known at once.
        picture.ReadData(testenv::readFile(File(row.file)));
        EXPECT_FALSE(picture.Empty()) << row.file;
        EXPECT_EQ(picture.Width(), 0) << row.file;
        EXPECT_EQ(picture.Height(), 0) << row.file;
        EXPECT_EQ(log.events, "") << row.file;
        EXPECT_TRUE(picture.GetImageSizes()) << row.file;
        EXPECT_EQ(picture.Width(), row.w) << row.file;
        EXPECT_EQ(picture.Height(), row.h) << row.file;
    }
}

TEST_F(DizGPPictureTest, AlphaIsKeptAndPicturesScaleToTheRectangle)
{
    TDizGPPicture picture;
    picture.LoadFromFile(File("red_clear.png"));
    EXPECT_EQ(PixelAfterDraw(picture, Rect(0, 0, 20, 10), 15, 5), qRgb(255, 255, 255)); // transparent half
    // At double size the red half ends at x = 20. The samples at 18 and 22 stay clear of that
    // edge, where scaling may blend the halves.
    EXPECT_EQ(PixelAfterDraw(picture, Rect(0, 0, 40, 20), 18, 18), qRgb(255, 0, 0)); // doubled
    EXPECT_EQ(PixelAfterDraw(picture, Rect(0, 0, 40, 20), 22, 5), qRgb(255, 255, 255));
}

TEST_F(DizGPPictureTest, BitmapsGoThroughTheBitmapWithAutomaticTransparency)
{
    TDizGPPicture picture;
    picture.ReadData(testenv::readFile(File("green.bmp")));
    ASSERT_EQ(picture.Width(), 0);
    // The bottom-left colour (black) is the transparent one; the size is not taken by this draw.
    Paper p(40, 20);
    // The 12 x 6 bitmap is doubled, so y = 11 falls in its last row, the black one, and y = 4 in a
    // green one.
    p.canvas.StretchDraw(Rect(0, 0, 24, 12), &picture);
    QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(4, 4), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(4, 11), qRgb(255, 255, 255));
    EXPECT_EQ(picture.Width(), 0);

    picture.SetTransparentBitmap(false); // now GDI+ draws it, black row and all
    Paper q(40, 20);
    q.canvas.StretchDraw(Rect(0, 0, 12, 6), &picture);
    EXPECT_EQ(q.Finish().pixel(4, 5), qRgb(0, 0, 0));
    // This path does take the size while drawing, so the width, still 0 after the first draw, is
    // now known.
    EXPECT_EQ(picture.Width(), 12);
}

TEST_F(DizGPPictureTest, AngleRotatesAboutTheImageCentre)
{
    TDizGPPicture picture;
    picture.LoadFromFile(File("halves.png"));
    picture.SetAngle(90);
    Paper p(140, 140);
    p.canvas.StretchDraw(Rect(100, 100, 120, 110), &picture);
    QImage& img = p.Finish();
    // Turned about (110, 105): the red left half is now on top, the blue right half below.
    EXPECT_EQ(img.pixel(110, 98), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(110, 112), qRgb(0, 0, 255));
    // The turned picture covers about x 105 to 115 and y 95 to 115. This point and the next lie
    // inside the rectangle asked for but outside the turned picture, while the two above lie
    // beyond the rectangle's top and bottom.
    EXPECT_EQ(img.pixel(102, 105), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(118, 105), qRgb(255, 255, 255));
}

TEST_F(DizGPPictureTest, EventsComeInTheirOrder)
{
    TDizGPPicture picture;
    EventLog log;
    log.Watch(picture);
    picture.LoadFromFile(File("blue.jpg"));
    // Loading clears first and then reports the change, even on a picture that was empty;
    // assigning nullptr below reports them the other way round.
    EXPECT_EQ(log.events, "clear;change;");
    log.events.clear();
    picture.Assign(nullptr);
    EXPECT_EQ(log.events, "change;clear;");
    EXPECT_TRUE(picture.Empty());
    log.events.clear();
    // A file that is not there is passed over: no exception, no event, and the picture stays
    // empty.
    picture.LoadFromFile(File("missing.png"));
    EXPECT_EQ(log.events, "");
    EXPECT_TRUE(picture.Empty());
}

// A size once read is kept for the bytes it was read from only: every way of taking other bytes
// gives theirs.
TEST_F(DizGPPictureTest, ASizeOnceReadFollowsEveryChangeOfTheBytes)
{
    const std::string jpg = testenv::readFile(File("blue.jpg"));
    TDizGPPicture sized;
    sized.LoadFromStream(jpg);
    // Has the same bytes as the other source but no size yet, so an Assign from it has none to
    // copy and the size must come from the bytes.
    TDizGPPicture unsized;
    unsized.ReadData(jpg);
    TBitmap bitmap;
    bitmap.SetSize(5, 3);
    struct Row {
        const char* name;
        std::function<void(TDizGPPicture&)> take;
        int w, h;
    };
    const Row rows[] = {
        { "stream", [&](TDizGPPicture& p) { p.LoadFromStream(jpg); }, 16, 8 },
        { "file", [&](TDizGPPicture& p) { p.LoadFromFile(File("blue.jpg")); }, 16, 8 },
        { "a measured picture", [&](TDizGPPicture& p) { p.Assign(&sized); }, 16, 8 },
        { "an unmeasured picture", [&](TDizGPPicture& p) { p.Assign(&unsized); }, 16, 8 },
        { "form data", [&](TDizGPPicture& p) { p.ReadData(jpg); }, 16, 8 },
        { "a bitmap", [&](TDizGPPicture& p) { p.Assign(&bitmap); }, 5, 3 },
        // The change event loads other bytes: their size, not the source's.
        { "a picture whose change event loads a file",
            [&](TDizGPPicture& p) {
                p.OnChange = [&](TObject*) {
                    // The load below fires the change event too, so the handler is removed first;
                    // otherwise each load would start the next.
                    p.OnChange = nullptr;
                    // This happens while Assign is still running. If Assign stored the source's 16
                    // x 8 afterwards, it would describe bytes that are no longer there.
                    p.LoadFromFile(File("green.bmp"));
                };
                p.Assign(&sized);
            },
            12, 6 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TDizGPPicture picture;
        // Starts from a measured 20 x 10 picture. No row expects 20 x 10, so a size kept from the
        // old bytes would be noticed.
        picture.LoadFromFile(File("red_clear.png"));
        ASSERT_TRUE(picture.GetImageSizes());
        ASSERT_EQ(picture.Width(), 20);
        row.take(picture);
        EXPECT_TRUE(picture.GetImageSizes());
        EXPECT_EQ(picture.Width(), row.w);
        EXPECT_EQ(picture.Height(), row.h);
    }
}

TEST_F(DizGPPictureTest, AssignTakesPicturesBitmapsAndGraphics)
{
    TDizGPPicture source;
    source.LoadFromFile(File("blue.jpg"));
    TDizGPPicture picture;
    // Starts at -1 so that a handler that never ran can be told from one that saw a width of 0.
    int widthSeen = -1;
    picture.OnChange = [&](TObject*) { widthSeen = picture.Width(); };
    picture.Assign(&source);
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Data(), source.Data());
    EXPECT_EQ(widthSeen, 0); // the handler sees the old size
    EXPECT_EQ(picture.Width(), 16);

    TBitmap bitmap;
    bitmap.SetSize(5, 3);
    // The bitmap is stored as the bytes of a BMP file, so from here on it is treated like a
    // picture loaded from one.
    picture.Assign(&bitmap);
    EXPECT_EQ(picture.PictureFormat(), TPictureFormat::pfBMP);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Data().substr(0, 2), "BM");

    TDizGPPicture emptySource;
    picture.Assign(&emptySource);
    EXPECT_TRUE(picture.Empty());

    // Anything that is not a graphic leaves the bytes and marks the picture empty, silently.
    picture.LoadFromFile(File("blue.jpg"));
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    TComponent other(nullptr);
    picture.Assign(&other);
    // Emptiness is kept apart from the bytes: here the picture counts as empty although its data
    // remain. The opposite case, no bytes but not empty, follows from loading an empty stream.
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(picture.Data().empty());
}

TEST_F(DizGPPictureTest, StreamsAndUndecodableBytes)
{
    TDizGPPicture picture;
    picture.LoadFromStream("not a picture at all, but bytes");
    EXPECT_FALSE(picture.Empty());
    EXPECT_TRUE(picture.GetImageSizes()); // reached GDI+, which could not read them
    EXPECT_EQ(picture.Width(), 0);
    picture.LoadFromStream("");
    EXPECT_FALSE(picture.Empty()); // not empty, even for 0 bytes
    // With no bytes there is nothing to look at, so this is false, whereas the undecodable text
    // above gave true with a width of 0.
    EXPECT_FALSE(picture.GetImageSizes());

    const std::string png = testenv::readFile(File("red_clear.png"));
    picture.LoadFromStream(png);
    std::string saved;
    // Saving gives back the bytes as they were loaded, with nothing encoded anew; WriteData must
    // give the same.
    picture.SaveToStream(saved);
    EXPECT_EQ(saved, png);
    EXPECT_EQ(picture.WriteData(), png);
}

TEST_F(DizGPPictureTest, URLsReadResourcesAndFilesOnly)
{
    const char* rcc = "/usr/lib/qt6/libexec/rcc";
    if (!testenv::haveProgram(rcc))
        GTEST_SKIP() << "Qt's resource compiler is not installed";
    testenv::writeFile(dir.file("blue.jpg"), testenv::readFile(File("blue.jpg")));
    testenv::writeFile(dir.file("res.qrc"),
        "<RCC><qresource prefix=\"/rcdata\"><file alias=\"LOGO\">blue.jpg</file></qresource></RCC>");
    // Runs inside the directory because the .qrc file names blue.jpg without a path.
    ASSERT_EQ(testenv::runCommand("cd '" + dir.path() + "' && " + rcc + " -binary res.qrc -o res.rcc"), 0);
    const QString rccFile = QString::fromStdString(dir.file("res.rcc"));
    // Registration holds for the whole process, so it is undone at the end of the test with the
    // same file name.
    ASSERT_TRUE(QResource::registerResource(rccFile));

    TDizGPPicture fromResource;
    // The resource is called LOGO, so the name in the URL is found whatever its case; the next URL
    // shows the same for the scheme.
    fromResource.LoadFromURL("res://logo");
    EXPECT_EQ(fromResource.Width(), 16);
    TDizGPPicture fromFile;
    fromFile.LoadFromURL("FiLe://" + File("magenta.tif"));
    EXPECT_EQ(fromFile.Width(), 8);
    // A scheme with nothing after it and a scheme that is not supported both leave the picture
    // empty without an exception.
    for (const char* ignored : { "RES://", "http://example/x.png", "FILE://" }) {
        TDizGPPicture picture;
        picture.LoadFromURL(ignored);
        EXPECT_TRUE(picture.Empty()) << ignored;
    }
    TDizGPPicture byNumber;
    // A resource missing by number throws, while one missing by name just leaves the picture
    // empty.
    EXPECT_THROW(byNumber.LoadFromResourceID(77), Exception);
    byNumber.LoadFromResourceName("nothing");
    EXPECT_TRUE(byNumber.Empty());
    QResource::unregisterResource(rccFile);
}

TEST_F(DizGPPictureTest, DrawsOnAGdiplusSurfaceAtItsSizeOrScaled)
{
    TDizGPPicture picture;
    picture.LoadFromFile(File("red_clear.png"));
    Paper p(60, 40);
    {
        // The inner block destroys the GDI+ surface before Finish takes the image from the same
        // canvas.
        TGPGraphics graphics(p.canvas.Handle());
        picture.DrawImage(&graphics, 5, 5);
        // The last two numbers are width and height, not the far corner: the picture covers x 30
        // to 50 and y 0 to 40, with its red half ending at x = 40.
        picture.DrawImageRect(&graphics, 30, 0, 20, 40);
    }
    QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(20, 6), qRgb(255, 255, 255)); // transparent half
    EXPECT_EQ(img.pixel(35, 35), qRgb(255, 0, 0)); // stretched four times as high
    EXPECT_EQ(img.pixel(45, 35), qRgb(255, 255, 255));
    TDizGPPicture empty;
    // An empty picture returns without using the surface, so even a null one must do no harm here.
    empty.DrawImage(nullptr, 0, 0);
}
