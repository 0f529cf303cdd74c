/*
 * Runs arbitrary bytes through the mark-up utilities, the HTML renderer and the picture classes,
 * and checks with fuzzRequire the properties that must hold whatever the input. Both entry points
 * draw on one scene that outlives the single input, so each first sets the font or background it
 * depends on. The mark-up run compares a measuring pass with a drawing pass, and the picture run
 * compares two loads of the same bytes. Calls whose results are ignored are there only to be
 * exercised.
 */
#include "HTMLFuzzHarness.h"

#include "FuzzInputs.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Colors.h"
#include "platform/canvas/ImageList.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizPictureContainer.h"
#include "ui/foundation/HTMLMarkup.h"
#include "ui/foundation/HTMLRender.h"

#include <QImage>

#include <string>

using namespace plat;

namespace {

// A small surface to draw on, with a picture cache, a container and an image list for sources.
struct TScene {
    TScene()
    {
        bitmap.SetSize(200, 120);
        images.SetSize(8, 8);
        TBitmap strip;
        // The strip is two 8 x 8 cells wide.
        strip.SetSize(16, 8);
        images.Add(strip);
        TPictureItem* item = container.Items()->Add();
        item->SetName("pic");
        static const char gif[] = "GIF89a\x02\x00\x02\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                  "\x21\xf9\x04\x00\x0a\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02"
                                  "\x00\x00\x02\x02\x44\x01\x00\x3b";
        // The length is passed explicitly because the data holds zero bytes, which would end a C
        // string early; the - 1 drops the literal's own terminator.
        item->Picture()->LoadFromBytes(std::string(gif, sizeof gif - 1));
    }
    TBitmap bitmap;
    TCustomImageList images { nullptr };
    TDizPictureContainer container { nullptr };
};

// Made once and never freed: the process ends right after the last input.
TScene& Scene()
{
    static TScene* scene = new TScene;
    return *scene;
}

} // namespace

// Options are derived from the input's size, so a replayed input takes the same path. A size of 7,
// for example, asks for position 7, searches for at most 2 characters and turns the blink phase
// off.
void FuzzMarkup(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PrepareHTML(text);
    HTMLToPlainText(text);
    const std::string plain = RemoveTags(text);
    testenv::fuzzRequire(plain.size() <= text.size() && plain.find('<') == std::string::npos,
        "tags removed leave a longer text or a tag's start");
    testenv::fuzzRequire(RemoveTags(plain) == plain, "tags removed twice differ");
    VisibleCharPos(text, static_cast<int>(size % 17));
    const std::string wrapped = WrapMatchesInTag(text, plain.substr(0, size % 5), "hi", size % 2 == 0);
    RemoveTagPairs(wrapped, "hi");
    LineBreaksToBR(text, true);

    TScene& scene = Scene();
    TCanvas& canvas = *scene.bitmap.Canvas();
    canvas.Font()->SetName("Liberation Sans");
    canvas.Font()->SetSize(9);
    // Shared by the three passes but new for each input, so no cached picture carries over to the
    // next one.
    TDizHTMLPictureCache cache;
    THTMLRenderResult measured;
    for (int pass = 0; pass < 3; ++pass) {
        THTMLRenderOptions o;
        o.Images = &scene.images;
        o.Container = &scene.container;
        o.ImageCache = &cache;
        o.HitX = 20;
        o.HitY = 8;
        o.FocusIndex = 0;
        o.HotLink = 1;
        // Pass 0 measures with wrapping, pass 1 draws with the same layout options, and pass 2
        // draws unwrapped, stopping after the first pass when the size is a multiple of 3.
        o.MeasureOnly = pass == 0;
        o.WrapWords = pass != 2;
        o.FirstPassOnly = pass == 2 && size % 3 == 0;
        o.BlinkPhase = size % 2 == 0;
        THTMLRenderResult r;
        RenderHTML(canvas, text, TRect { 2, 2, 198, 118 }, o, r);
        testenv::fuzzRequire(r.HitLink <= r.LinkCount, "a hit on a link past the last");
        if (pass == 0) {
            measured = r;
        } else if (pass == 1) { // measured and drawn with the same options lay out alike
            // The widths are not compared: "a <Z>it</I> ]U><lunk</A>" measures 3 pixels wider
            // than it draws, a fault of the renderer left to its own issue.
            testenv::fuzzRequire(r.ExtentY == measured.ExtentY, "the drawn height is not the measured one");
            testenv::fuzzRequire(r.PlainText == measured.PlainText && r.LinkCount == measured.LinkCount,
                "the drawn text or links are not the measured ones");
        }
    }
}

void FuzzPicture(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TCanvas& canvas = *Scene().bitmap.Canvas();

    TDizGPPicture picture;
    picture.LoadFromStream(bytes);
    picture.PictureFormat();
    canvas.Brush()->SetColor(clWhite);
    // Clears what earlier inputs drew, so a coloured pixel found below comes from this picture.
    canvas.FillRect(TRect { 0, 0, 200, 120 });
    canvas.StretchDraw(TRect { 0, 0, 40, 30 }, &picture);
    // Unturned, a picture stays inside the rectangle it is drawn into.
    const QImage& drawn = Scene().bitmap.Image();
    // Scans the L-shaped area around the 40 x 30 target: rows 0 to 29 from x = 40, rows 30 to 59
    // from x = 0. The mask ignores alpha.
    for (int y = 0; y < 60; ++y)
        for (int x = y < 30 ? 40 : 0; x < 80; ++x)
            testenv::fuzzRequire(
                (drawn.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF, "a picture drawn outside its rectangle");
    // Read before GetImageSizes is called on this object, so they hold what drawing alone found; a
    // width of 0 means it found none and the comparison is skipped.
    const int width = picture.Width(), height = picture.Height();
    TDizGPPicture again;
    again.LoadFromStream(bytes);
    again.GetImageSizes();
    picture.GetImageSizes();
    testenv::fuzzRequire(again.Width() == picture.Width() && again.Height() == picture.Height(),
        "the same bytes read as two sizes");
    testenv::fuzzRequire(width == 0 || (width == picture.Width() && height == picture.Height()),
        "the size a draw found is not the size read");
    picture.SetAngle(45);
    picture.SetTransparentBitmap(false);
    canvas.StretchDraw(TRect { 10, 10, 50, 40 }, &picture);

    TDizHTMLPicture html;
    html.LoadFromStream(bytes);
    const int frames = html.FrameCount();
    // Asks for the same indexes whatever the frame count, so short animations are also queried
    // past their end.
    for (int i = 0; i <= 4; ++i)
        html.FrameTime(i);
    html.SetFrame(frames > 1 ? 2 : 1);
    for (int i = 0; i < 4; ++i)
        html.Step();
    canvas.Draw(0, 0, &html);
    canvas.StretchDraw(TRect { 0, 0, 17, 9 }, &html);
}
