// HTML pictures with GIF frames, the picture cache and the picture container.
#include "HTMLPaper.h"
#include "TestImages.h"

#include "platform/forms/Form.h"
#include "ui/foundation/DizPictureContainer.h"

#include <QResource>

#include <gtest/gtest.h>

using namespace plat;
using htmltest::Paper;

namespace {

// Base for the tests that need real image files. Where the pictures could not be made, SetUp skips
// the test, and its body does not run. Tests working on plain bytes use TEST instead and run
// anywhere.
class HTMLPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (htmltest::TestImageFolder().empty())
            GTEST_SKIP() << "python3-pil could not make the test pictures";
    }
    static std::string File(const std::string& name) { return htmltest::TestImageFolder() + "/" + name; }
    static std::string Bytes(const std::string& name) { return testenv::readFile(File(name)); }
};

} // namespace

TEST(HTMLPicture, GifNeedsFiveBytesStartingWithGif8)
{
    TDizHTMLPicture picture;
    EXPECT_FALSE(picture.IsGIF());
    // A frame count of -1 means the data is no GIF, while 0 means a GIF in which no frame was
    // found. Both cases appear in this test.
    EXPECT_EQ(picture.FrameCount(), -1);
    // The four bytes match the signature but are one short of the required length.
    picture.ReadData("GIF8");
    EXPECT_FALSE(picture.IsGIF());
    EXPECT_EQ(picture.FrameTime(1), -1);
    picture.ReadData("GIF89");
    EXPECT_TRUE(picture.IsGIF());
    EXPECT_EQ(picture.FrameCount(), 0);
}

TEST_F(HTMLPictureTest, AnimatedGifFramesDelaysAndPositions)
{
    TDizHTMLPicture picture;
    int frameChanges = 0;
    picture.OnFrameChange = [&](TObject*) { ++frameChanges; };
    picture.LoadFromFile(File("anim.gif"));
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.FrameCount(), 3);
    // Frames are numbered from 1, and delays are in hundredths of a second. A number past the last
    // frame gives -1.
    EXPECT_EQ(picture.FrameTime(1), 10);
    EXPECT_EQ(picture.FrameTime(2), 20);
    EXPECT_EQ(picture.FrameTime(3), 30);
    EXPECT_EQ(picture.FrameTime(4), -1);
    EXPECT_EQ(picture.FrameXPos(), 0);
    picture.SetFrame(2);
    EXPECT_EQ(frameChanges, 1);
    // The offset belongs to the selected frame and changes with it, because a GIF frame may cover
    // only part of the picture.
    EXPECT_EQ(picture.FrameXPos(), 5);
    EXPECT_EQ(picture.FrameYPos(), 4);
    picture.SetFrame(3);
    EXPECT_EQ(picture.FrameXPos(), 2);
    EXPECT_EQ(picture.FrameYPos(), 4);
}

// Some encoders put the loop-count extension, or a comment, between a frame's control block and
// its image: the frames are found by walking the blocks, not by the two being adjacent.
TEST_F(HTMLPictureTest, ExtensionsBetweenControlBlockAndImageKeepEveryFrame)
{
    std::string gif = Bytes("anim.gif");
    // A graphic control extension starts with these bytes: introducer, label and a block size of
    // 4.
    const std::string control("\x21\xF9\x04", 3);
    const size_t loop = gif.find(std::string("\x21\xFF\x0BNETSCAPE2.0", 14));
    ASSERT_NE(loop, std::string::npos);
    // The whole loop extension is 19 bytes: the 14 matched here, a sub-block of one size byte and
    // three data bytes, and a closing zero.
    const std::string loopBlock = gif.substr(loop, 19);
    gif.erase(loop, 19);
    // The search skips the 6-byte header and the 7-byte screen descriptor, 13 bytes in all, which
    // could hold the same values by chance.
    const size_t first = gif.find(control, 13);
    ASSERT_NE(first, std::string::npos);
    // A control block is 8 bytes long: the three searched for, four of data and a closing zero.
    // The insertion point is thus right behind it, ahead of the image.
    gif.insert(first + 8, loopBlock); // as ImageMagick writes it
    // Starts behind the first control block and the 19 bytes just inserted, so it finds the next
    // frame's control block.
    const size_t second = gif.find(control, first + 8 + 19);
    ASSERT_NE(second, std::string::npos);
    // The length is given explicitly because the block ends in a zero byte, which a plain C string
    // would lose.
    gif.insert(second + 8, std::string("\x21\xFE\x03hey\x00", 7)); // a comment
    TDizHTMLPicture picture;
    picture.LoadFromStream(gif);
    // From here on the answers must equal those for the unchanged file.
    EXPECT_EQ(picture.FrameCount(), 3);
    EXPECT_EQ(picture.FrameTime(1), 10);
    EXPECT_EQ(picture.FrameTime(2), 20);
    EXPECT_EQ(picture.FrameTime(3), 30);
    picture.SetFrame(2);
    EXPECT_EQ(picture.FrameXPos(), 5);
    EXPECT_EQ(picture.FrameYPos(), 4);
}

TEST_F(HTMLPictureTest, FramesWrapAroundBothWays)
{
    TDizHTMLPicture picture;
    picture.LoadFromFile(File("anim.gif"));
    picture.SetFrame(3);
    // From the last frame the next is 1, and stepping back from 1 gives the last again. No frame 0
    // ever appears.
    picture.FrameNext();
    EXPECT_EQ(picture.Frame(), 1);
    picture.FramePrev();
    EXPECT_EQ(picture.Frame(), 3);
    picture.FramePrev();
    EXPECT_EQ(picture.Frame(), 2);
}

TEST_F(HTMLPictureTest, StepFollowsTheDelays)
{
    TDizHTMLPicture tick;
    tick.LoadFromFile(File("tick.gif"));
    std::string changed;
    // Step returns true only when that tick moved to another frame, so the string records one
    // digit per tick.
    for (int i = 0; i < 6; ++i)
        changed += tick.Step() ? '1' : '0';
    EXPECT_EQ(changed, "001111"); // the third tick first, then every tick
    EXPECT_EQ(tick.Frame(), 2); // 1 -> 2 -> 3 -> 1 -> 2

    // 10, 20 and 30 hundredths: the frame lasts its own delay, in ticks of 100 ms.
    TDizHTMLPicture anim;
    anim.LoadFromFile(File("anim.gif"));
    std::string frames;
    for (int i = 0; i < 12; ++i) {
        anim.Step();
        frames += static_cast<char>('0' + anim.Frame());
    }
    // The first change comes on the third tick. After that frame 2 stays for two ticks, frame 3
    // for three and frame 1 for one, and then the round begins again: 11, 22, 333, 1, 22, 33.
    EXPECT_EQ(frames, "112233312233");

    TDizHTMLPicture still;
    still.LoadFromFile(File("still.gif"));
    // This picture must never report a change, so a caller repainting on true leaves it alone.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(still.Step());
    TDizHTMLPictureCache cache;
    cache.AddPicture()->LoadFromFile(File("still.gif"));
    cache.AddPicture()->LoadFromFile(File("tick.gif"));
    // Animate steps every picture and returns true when one of them changed. The still picture
    // adds nothing, so the answers follow the "001" that tick.gif gave above.
    EXPECT_FALSE(cache.Animate());
    EXPECT_FALSE(cache.Animate());
    EXPECT_TRUE(cache.Animate());
}

TEST_F(HTMLPictureTest, ATruncatedGifReadsWhatIsThere)
{
    const std::string gif = Bytes("anim.gif");
    // Cut inside the second frame's image descriptor: the left position is there, the rest is not.
    const size_t second = gif.find(std::string("\x21\xF9\x04", 3), 20);
    ASSERT_NE(second, std::string::npos);
    for (size_t cut : { second + 10, second + 11, second + 12, second + 16, gif.size() - 1 }) {
        TDizHTMLPicture picture;
        picture.LoadFromStream(gif.substr(0, cut));
        // Selecting the second frame must be harmless even when the cut has removed it or part of
        // it.
        picture.SetFrame(2);
        EXPECT_LE(picture.FrameCount(), 3) << cut;
        // The position is either the one stored in the file or 0, never a number made from bytes
        // past the end.
        EXPECT_TRUE(picture.FrameXPos() == 5 || picture.FrameXPos() == 0) << cut;
        Paper p(20, 20);
        // No pixels are compared. Drawing is here to show that incomplete image data can be
        // painted without a failure.
        p.canvas.Draw(0, 0, &picture);
    }
    TDizHTMLPicture tiny;
    // Twelve bytes are one short of the header and screen descriptor. The signature is there, so
    // the frame count is 0 and not -1, but no size can be taken from it.
    tiny.LoadFromStream(gif.substr(0, 12));
    EXPECT_EQ(tiny.FrameCount(), 0);
    EXPECT_EQ(tiny.Width(), 0);
}

TEST_F(HTMLPictureTest, EveryFormatDrawsAtItsSize)
{
    struct Row {
        const char* file;
        int w, h;
        QRgb inside;
    } rows[] = {
        { "red_clear.png", 20, 10, qRgb(255, 0, 0) },
        { "blue.jpg", 16, 8, qRgb(0, 0, 255) },
        { "yellow.ico", 16, 16, qRgb(255, 255, 0) },
        { "magenta.tif", 8, 4, qRgb(255, 0, 255) },
        { "anim.gif", 10, 10, qRgb(255, 0, 0) },
        { "green.bmp", 12, 6, qRgb(0, 255, 0) },
    };
    for (const Row& row : rows) {
        TDizHTMLPicture picture;
        picture.LoadFromFile(File(row.file));
        EXPECT_EQ(picture.Width(), row.w) << row.file;
        EXPECT_EQ(picture.Height(), row.h) << row.file;
        // The paper is larger than every picture in the table, which leaves white around each one
        // for the last check.
        Paper p(40, 40);
        p.canvas.Draw(0, 0, &picture);
        QImage& img = p.Finish();
        const QRgb c = img.pixel(2, 2);
        // The differences of the three channels are added up and may reach 40, because JPEG does
        // not keep colours exactly. For example, (5, 3, 250) against pure blue gives 5 + 3 + 5 =
        // 13 and passes.
        EXPECT_LE(std::abs(qRed(c) - qRed(row.inside)) + std::abs(qGreen(c) - qGreen(row.inside))
                + std::abs(qBlue(c) - qBlue(row.inside)),
            40)
            << row.file;
        // Just beyond the right edge the paper must still be white, so the picture was not
        // stretched over it. For the 20 pixel wide PNG this is column 21.
        EXPECT_EQ(img.pixel(row.w + 1, 2), qRgb(255, 255, 255)) << row.file;
    }
}

TEST_F(HTMLPictureTest, LoadingAndAssigning)
{
    TDizHTMLPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    // A missing file raises no exception and no change event, and the picture stays empty.
    picture.LoadFromFile(File("nothing-here.png"));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(changes, 0);
    // ReadData takes the bytes silently, while LoadFromStream below takes the same bytes and
    // reports a change.
    picture.ReadData(Bytes("blue.jpg"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picture.Width(), 16);
    picture.LoadFromStream(Bytes("blue.jpg"));
    EXPECT_EQ(changes, 1);

    TDizHTMLPicture source;
    source.LoadFromFile(File("anim.gif"));
    source.SetID("FILE://x");
    source.SetStretch(true);
    // The ID and the stretch flag travel with the image data, and the frames are available in the
    // copy as well.
    picture.Assign(&source);
    EXPECT_EQ(picture.ID(), "FILE://x");
    EXPECT_TRUE(picture.Stretch());
    EXPECT_EQ(picture.FrameCount(), 3);
    EXPECT_EQ(picture.Width(), 10);
    // Null empties the picture, unlike TDizHintInfo::Assign, which ignores null.
    picture.Assign(nullptr);
    EXPECT_TRUE(picture.Empty());
    EXPECT_TRUE(picture.Data().empty());
}

TEST_F(HTMLPictureTest, URLsResourcesFilesAndWebAddresses)
{
    const char* rcc = "/usr/lib/qt6/libexec/rcc";
    // A resource file has to be compiled during the test, so without the compiler the whole test
    // is skipped, including its web and file parts.
    if (!testenv::haveProgram(rcc))
        GTEST_SKIP() << "Qt's resource compiler is not installed";
    testenv::TempDir dir;
    testenv::writeFile(dir.file("logo.png"), Bytes("red_clear.png"));
    testenv::writeFile(
        dir.file("res.qrc"), "<RCC><qresource prefix=\"/rcdata\"><file>logo.png</file></qresource></RCC>");
    ASSERT_EQ(testenv::runCommand("cd '" + dir.path() + "' && " + rcc + " -binary res.qrc -o res.rcc"), 0);
    const QString rccFile = QString::fromStdString(dir.file("res.rcc"));
    // Registration holds for the whole process, so it is taken back at the end of the test.
    ASSERT_TRUE(QResource::registerResource(rccFile));

    TDizHTMLPictureCache cache;
    TDizHTMLPicture* fromResource = cache.AddPicture();
    // The resource was stored as logo.png, so the name in the URL is found regardless of case.
    fromResource->LoadFromURL("res://LOGO.PNG");
    EXPECT_EQ(fromResource->Width(), 20);
    // The cache, in contrast, compares the address exactly as it was given to LoadFromURL, and a
    // different case finds nothing.
    EXPECT_EQ(cache.FindPicture("res://LOGO.PNG"), fromResource);
    EXPECT_EQ(cache.FindPicture("RES://LOGO.PNG"), nullptr);

    TDizHTMLPicture* web = cache.AddPicture();
    // Makes the load finish before LoadFromURL returns, so the checks below need no waiting.
    web->SetAsynch(false);
    // The .invalid domain is reserved and never resolves, so the load fails on any machine. The
    // address is still kept as the ID.
    web->LoadFromURL("http://example.invalid/pic.png");
    EXPECT_TRUE(web->Empty());
    EXPECT_EQ(web->ID(), "http://example.invalid/pic.png");
    EXPECT_FALSE(web->Busy());

    TDizHTMLPicture* file = cache.AddPicture();
    file->LoadFromURL("file://" + File("magenta.tif"));
    EXPECT_EQ(file->Width(), 8);
    cache.ClearPictures();
    EXPECT_EQ(cache.Count(), 0);
    QResource::unregisterResource(rccFile);
}

TEST(PictureContainer, FindsPicturesByNameIgnoringCase)
{
    TDizPictureContainer container(nullptr);
    EXPECT_EQ(container.Version(), "2.0.0.0");
    TPictureItem* item = container.Items()->Add();
    item->SetName("Logo");
    // The bytes need not form an image. They are stored unchanged and can be recognised in every
    // copy below.
    item->Picture()->LoadFromBytes("GIF89a-not-really");
    // Inserting at 0 moves the first item to index 1, and its pointer stays valid.
    container.Items()->Insert(0)->SetName("first");
    EXPECT_EQ(container.Items()->Items(1), item);
    EXPECT_EQ(container.FindPicture("LOGO"), item->Picture());
    EXPECT_EQ(container.FindPicture("none"), nullptr);

    // FindPicture hands out the item's own picture, while FindBitmap gives a separate object with
    // the same bytes. The first copy is not used again after the next call.
    TGraphic* copy = container.FindBitmap("logo");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, item->Picture());
    EXPECT_EQ(copy->SaveToBytes(), "GIF89a-not-really");
    TGraphic* again = container.FindBitmap("LOGO");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->SaveToBytes(), "GIF89a-not-really");
    EXPECT_EQ(container.FindBitmap("none"), nullptr);

    TPictureItem other(nullptr);
    // Assign copies the name and the picture's contents to an item that belongs to no collection.
    other.Assign(*item);
    EXPECT_EQ(other.Name(), "Logo");
    EXPECT_EQ(other.Picture()->SaveToBytes(), "GIF89a-not-really");
}

TEST(PictureContainer, ChangedRepaintsRegisteredControlsUntilTheyGo)
{
    TDizPictureContainer container(nullptr);
    int changes = 0;
    container.OnChange = [&](TObject*) { ++changes; };
    // A plain pointer, because the form has to be freed halfway through the test.
    auto* form = new TForm(nullptr);
    container.RegisterControl(form);
    container.Changed();
    EXPECT_EQ(changes, 1);
    Free(form); // the container forgets it
    // If the container still listed the freed form, this call would repaint a dead object. The
    // change event must come all the same.
    container.Changed();
    EXPECT_EQ(changes, 2);
}
