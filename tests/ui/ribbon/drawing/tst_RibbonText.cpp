/*
 * Checks how ribbon captions are shortened, measured, underlined and shadowed. Expected results
 * come from two sources: a GDI+ setup that draws and measures the same text directly, and the
 * canvas's own text functions, so few font-dependent sizes are written down. Painted output is
 * compared as a whole image or by looking for ink and colours in chosen areas.
 */
#include "ui/ribbon/drawing/RibbonText.h"

#include "ui/foundation/DizGDIP.h"

#include "platform/canvas/CanvasText.h"

#include <QImage>

#include <gtest/gtest.h>

#include "CanvasSurface.h"
#include "PixelProbe.h"

using namespace plat;
using Surface = testpaint::CanvasSurface;

namespace {

// Name and size must stay equal to the family and font in Expected, otherwise the images and
// widths could not match.
void SetTextFont(TFont& f)
{
    f.SetName("Tahoma");
    f.SetSize(9);
    f.SetColor(clBlack);
}

// The GDI+ setup of the caption painter, for drawing and measuring expected texts directly.
struct Expected {
    // The member order matters: the graphics object needs the surface's canvas, and the font needs
    // the family, so both must be constructed after them.
    Surface s { 200, 40 };
    TGPGraphics g { s.canvas.Handle() };
    TGPFontFamily family { "Tahoma" };
    TGPFont font { &family, 9.0f, 0, Unit_::UnitPoint };
    TGPStringFormat format { 0, 0 };
    Expected()
    {
        // Smoothing, text rendering, centring and hotkey handling all change pixels, so these
        // settings must agree with the caption painter for the image comparison to hold.
        g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
        g.SetTextRenderingHint(TextRenderingHint::TextRenderingHintAntiAlias);
        format.SetLineAlignment(StringAlignment::StringAlignmentCenter);
        format.SetHotkeyPrefix(HotkeyPrefix::HotkeyPrefixShow);
    }
    float Width(const std::string& text)
    {
        TGPRectF box {};
        // The layout is 1000 wide, so the text is measured on one line and not wrapped.
        g.MeasureString(text, -1, &font, GPRectFFromXYWH(0, 0, 1000, 20), &format, box);
        return box.Width;
    }
    TGPRectF Measure(const std::string& text, const TGPRectF& layout)
    {
        TGPRectF box {};
        g.MeasureString(text, -1, &font, layout, &format, box);
        return box;
    }
    const QImage& Draw(const std::string& text, const TRect& r)
    {
        TGPSolidBrush brush(ColorToArgb(clBlack));
        g.DrawString(text, -1, &font,
            GPRectFFromXYWH(static_cast<float>(r.Left), static_cast<float>(r.Top),
                static_cast<float>(r.Width()), static_cast<float>(r.Height())),
            &format, &brush);
        // Returns a reference to an image that belongs to this object, so callers copy it if it
        // has to be kept.
        return s.finish();
    }
};

// Character-wise prefixes, longest first: what the shortening may keep.
std::vector<std::string> Prefixes(const std::string& text)
{
    std::vector<std::string> whole;
    // A cut is allowed at the end or before a byte that does not continue a UTF-8 character. In
    // "f\xC3\xBCr" the cut at 2 is skipped, which leaves lengths 0, 1, 3 and 4.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            whole.push_back(text.substr(0, i));
    std::reverse(whole.begin(), whole.end());
    return whole;
}

} // namespace

TEST(RibbonText, EllipsisKeepsTheLongestFittingPrefixOfWholeCharactersAndMeasuresTheWholeCaption)
{
    const struct {
        const char* caption;
        bool ellipsis;
    } cases[] = { { "Insert Picture", true }, { "Insert Picture", false },
        { "Ablage f\xC3\xBCr Men\xC3\xBC", true }, { "Ablage f\xC3\xBCr Men\xC3\xBC", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.ellipsis ? " ..." : ""));
        Expected e;
        const std::string suffix = c.ellipsis ? "..." : "";
        const int width = static_cast<int>(e.Width(c.caption)) - 4; // too narrow by a few pixels
        ASSERT_GT(e.Width(std::string(c.caption).substr(0, 3) + suffix), 0.0f);
        std::string keep;
        // The prefixes come longest first, so the first one that fits together with the suffix is
        // the longest possible. With an ellipsis the dots use up part of the width and fewer
        // characters remain.
        for (const std::string& p : Prefixes(c.caption))
            if (e.Width(p + suffix) <= static_cast<float>(width)) {
                keep = p;
                break;
            }
        // These two make sure that the case really shortens: something is kept, but not the whole
        // caption.
        ASSERT_FALSE(keep.empty());
        ASSERT_NE(keep, c.caption);
        const TRect r = Rect(5, 5, 5 + width, 25);
        const TGPRectF whole = e.Measure(c.caption, GPRectFFromXYWH(5, 5, 1000, 20));
        const QImage want = e.Draw(keep + suffix, r).copy();

        Surface s(200, 40);
        TFont font;
        SetTextFont(font);
        const TRect got = ribbon::DrawCaptionText(s.canvas, TAlignment::taLeftJustify, 0, r, c.caption, font,
            true, true, TAntiAlias::aaAntiAlias, c.ellipsis);
        EXPECT_EQ(s.finish(), want) << "drew " << keep << suffix;
        // Both edges are rounded separately, which can differ from the rounded width: X 5.4 and
        // width 10.2 give 16 - 5 = 11, not 10.
        EXPECT_EQ(got.Right - got.Left,
            static_cast<int>(std::lrint(whole.X + whole.Width)) - static_cast<int>(std::lrint(whole.X)));
        EXPECT_EQ(got.Left, static_cast<int>(std::lrint(whole.X)));
    }
}

TEST(RibbonText, CanvasMeasuringAnswersOneLineAtTheOriginWhateverR)
{
    Surface s(200, 60);
    TFont font;
    SetTextFont(font);
    const TRect got = ribbon::DrawCaptionText(s.canvas, TAlignment::taCenter, 0, Rect(50, 30, 120, 50),
        "Two words", font, true, false, TAntiAlias::aaNone, true);
    // The reference rectangle starts at the origin, so a match shows that neither the offset (50,
    // 30) nor the centring enters the measured result.
    TRect want = Rect(0, 0, 1000, 100);
    s.canvas.Font()->SetName("Tahoma");
    DrawTextEx(s.canvas, "Two words", want, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.Left, 0);
    EXPECT_EQ(got.Top, 0);
    EXPECT_GT(got.Right, 20);
    EXPECT_TRUE(testpaint::InkBox(s.finish()).isNull()) << "measuring draws nothing";
}

TEST(RibbonText, GlassTextMeasuredOnTheCanvasHasTheTextHeightAsBottom)
{
    Surface s(200, 60);
    TFont font;
    SetTextFont(font);
    s.canvas.SetFont(font);
    // The rectangle is just 2 wide, but a single word has no break position, so the height is that
    // of one line.
    TRect word = Rect(20, 10, 22, 10);
    const int height = DrawTextEx(s.canvas, "Caption", word, DT_CALCRECT | DT_WORDBREAK);
    ASSERT_GT(height, 5);
    const TRect got = ribbon::DrawGlassText(s.canvas, TAlignment::taLeftJustify, Rect(20, 10, 180, 40),
        "Caption", "", font, true, false, TAntiAlias::aaNone, false, clNone, false);
    EXPECT_EQ(got.Top, 10);
    EXPECT_EQ(got.Bottom, height) << "the height itself, not Top + height";
    EXPECT_EQ(ribbon::MeasureTextWidth(s.canvas, "", "", font, TAntiAlias::aaAntiAlias), 0);
    // With both texts empty the width is 0 and the rectangle is the default one.
    EXPECT_EQ(ribbon::DrawGlassText(s.canvas, TAlignment::taLeftJustify, Rect(0, 0, 10, 10), "", "", font,
                  true, true, TAntiAlias::aaNone, false, clNone, false),
        TRect());
}

TEST(RibbonText, AcceleratorsOfVerticalCaptions)
{
    // The index counts characters of the visible text from 1, and 0 means no accelerator. In
    // "&&&Tab" the first pair becomes a literal ampersand and the third marks T, character 2. A
    // two-byte letter counts once, and a trailing mark is dropped. The visible text "\xC3\x9C"
    // "ber" is split because the hex escape would otherwise swallow the b and e.
    const struct {
        const char* text;
        const char* visible;
        int index;
    } cases[] = {
        { "Fi&le", "File", 3 },
        { "A&&B", "A&B", 0 },
        { "Save&", "Save", 0 },
        { "&&&Tab", "&Tab", 2 },
        { "\xC3\x9C&ber",
            "\xC3\x9C"
            "ber",
            2 },
        { "No mark", "No mark", 0 },
    };
    for (const auto& c : cases) {
        const ribbon::TAccelText got = ribbon::ParseAccelText(c.text);
        EXPECT_EQ(got.Visible, c.visible) << c.text;
        EXPECT_EQ(got.Index, c.index) << c.text;
    }
}

TEST(RibbonText, VerticalCaptionUnderlinesItsThirdLetterBesideTheText)
{
    for (const char* text : { "Fi&le", "A&&B", "Save&" }) {
        SCOPED_TRACE(text);
        Surface s(120, 120);
        SetTextFont(*s.canvas.Font());
        s.canvas.Font()->SetColor(clRed);
        const TPoint p { 60, 20 };
        ribbon::DrawVerticalAccelText(s.canvas, text, p);
        const ribbon::TAccelText accel = ribbon::ParseAccelText(text);
        const int h = s.canvas.TextHeight(accel.Visible);
        // The underline is one column wide and lies left of the anchor: with a text height of 14
        // it is x 60 - 14 + 1 = 47. It runs downwards from the end of the second character to the
        // end of the third, so the visible text needs at least two characters for the substr
        // calls.
        const int x = p.X - h + 1;
        const int y1 = p.Y + s.canvas.TextWidth(accel.Visible.substr(0, 2));
        const int y2 = y1 + s.canvas.TextWidth(accel.Visible.substr(2, 1));
        const QImage& img = s.finish();
        const QRect column = testpaint::InkBox(img, QRect(x, 0, 1, 120));
        if (accel.Index == 3) {
            EXPECT_EQ(column, QRect(QPoint(x, y1), QPoint(x, y2 - 1)));
            EXPECT_EQ(img.pixel(x, y1) & 0xFFFFFF, 0xFF0000u) << "in the font colour";
        } else {
            EXPECT_TRUE(column.isNull());
        }
        EXPECT_FALSE(testpaint::InkBox(img, QRect(p.X, p.Y, 60, 30)).isNull()) << "the text itself";
    }
}

TEST(RibbonText, ShadowedCaptionGivenOnlyWideDrawsTextAndShadow)
{
    Surface s(200, 40);
    TFont font;
    SetTextFont(font);
    font.SetColor(clRed);
    // The first text is empty, so the drawing has to come from the second one.
    const TRect got = ribbon::DrawShadowText(s.canvas, TAlignment::taLeftJustify, Rect(5, 5, 195, 35), "",
        "Wide only", font, true, true, TAntiAlias::aaAntiAlias, clLime, true);
    EXPECT_GT(got.Right - got.Left, 20);
    const QImage& img = s.finish();
    int text = 0, shadow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // Each comparison adds 0 or 1. Nearly pure red counts as text. The upper limit of 200
            // for green keeps undarkened lime, at 255, from passing as shadow.
            text += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            // the shadow is the lime darkened by 35 percent: (0, 166, 0)
            shadow += qRed(c) < 60 && qGreen(c) > 120 && qGreen(c) < 200 && qBlue(c) < 60;
        }
    EXPECT_GT(text, 10);
    EXPECT_GT(shadow, 3);
}
