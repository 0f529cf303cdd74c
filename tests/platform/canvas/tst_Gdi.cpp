// Device-context calls: clipping, origins, saved states, DrawText layouts, objects and transfers.
#include "CanvasProbe.h"

#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/Gdi.h"

#include <gtest/gtest.h>

#include <set>

using namespace plat;
using canvastest::InkBox;
using canvastest::Surface;

namespace {

// The brush is passed to FillRect and not selected into the context, so it can be deleted straight
// after the call.
void Fill(HDC dc, const TRect& r, COLORREF color)
{
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, r, b);
    DeleteObject(b);
}

} // namespace

TEST(Gdi, ClippingIntersectExcludeAndRestore)
{
    Surface s;
    HDC dc = s.canvas.Handle();
    // The returned level is what RestoreDC needs to drop both clip changes in one step.
    const int level = SaveDC(dc);
    // Right and bottom edges are exclusive, so the clip holds pixels 5 to 19: (19, 19) is painted
    // and (20, 20) stays white.
    IntersectClipRect(dc, 5, 5, 20, 20);
    ExcludeClipRect(dc, 10, 10, 15, 15);
    Fill(dc, Rect(0, 0, 40, 40), RGB(255, 0, 0));
    ASSERT_TRUE(RestoreDC(dc, level));
    Fill(dc, Rect(30, 30, 35, 35), RGB(0, 0, 255));
    // Finishing frees the context, so all drawing through dc has to come before it.
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(12, 12), qRgb(255, 255, 255)); // excluded hole
    EXPECT_EQ(img.pixel(32, 32), qRgb(0, 0, 255)); // clip gone after restore
}

TEST(Gdi, RegionClipAndRegionArithmetic)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into a region that already exists, so the result starts out as an empty
    // one.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    // One way of combining a and b, the kind of region it must report, and a point inside and one
    // outside the result. The squares overlap from 5 to 10: AND leaves that single rectangle,
    // while the other modes leave shapes that one rectangle cannot describe.
    struct Row {
        int mode;
        int kind;
        TPoint in;
        TPoint out;
    } rows[] = {
        { RGN_AND, SIMPLEREGION, { 7, 7 }, { 2, 2 } },
        { RGN_OR, COMPLEXREGION, { 2, 2 }, { 2, 12 } },
        { RGN_DIFF, COMPLEXREGION, { 2, 2 }, { 7, 7 } },
        { RGN_XOR, COMPLEXREGION, { 12, 12 }, { 7, 7 } },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CombineRgn(r, a, b, row.mode), row.kind) << row.mode;
        EXPECT_TRUE(PtInRegion(r, row.in.X, row.in.Y)) << row.mode;
        EXPECT_FALSE(PtInRegion(r, row.out.X, row.out.Y)) << row.mode;
    }
    // A combining mode other than a plain copy needs both sources, so a null one is reported as
    // ERROR.
    EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_AND), ERROR);
    TRect box;
    CombineRgn(r, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(r, box), COMPLEXREGION);
    // The bounding box spans both squares, including corners such as (2, 12) that the region
    // itself leaves out.
    EXPECT_EQ(box, Rect(0, 0, 15, 15));

    Surface s;
    HDC dc = s.canvas.Handle();
    HRGN round = CreateEllipticRgn(0, 0, 20, 20);
    SelectClipRgn(dc, round);
    Fill(dc, Rect(0, 0, 40, 40), RGB(0, 128, 0));
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 128, 0));
    // The corner of the ellipse's bounding box lies outside the curve, which tells a real elliptic
    // clip from a clip to its box.
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(25, 10), qRgb(255, 255, 255));
    for (HRGN h : { a, b, r, round })
        DeleteObject(h);
}

TEST(Gdi, WindowOriginShiftsDrawingButNotRegions)
{
    Surface s;
    HDC dc = s.canvas.Handle();
    // Logical (10, 5) now maps to device (0, 0), so 10 is taken from each x and 5 from each y when
    // drawing.
    SetWindowOrgEx(dc, 10, 5, nullptr);
    Fill(dc, Rect(10, 5, 14, 9), RGB(255, 0, 0)); // lands at the device origin
    // Clip regions are in device coordinates and ignore the origin. Were it shifted too, the blue
    // square would start at (10, 15) and not at (20, 20).
    HRGN clip = CreateRectRgn(20, 20, 25, 25);
    SelectClipRgn(dc, clip);
    // Lands on device -10 to 90 across and -5 to 95 down, which covers the whole clip, so the clip
    // alone shapes the ink.
    Fill(dc, Rect(0, 0, 100, 100), RGB(0, 0, 255));
    DeleteObject(clip);
    QImage& img = s.finish();
    EXPECT_EQ(InkBox(img, QRect(0, 0, 10, 10)), QRect(0, 0, 4, 4));
    EXPECT_EQ(InkBox(img, QRect(15, 15, 25, 25)), QRect(20, 20, 5, 5));
}

TEST(Gdi, DrawTextMeasuresWrapsAndAligns)
{
    Surface s(200, 100);
    s.canvas.Font()->SetName("Arial");
    s.canvas.Font()->SetSize(10);
    HDC dc = s.canvas.Handle();
    // The device-context calls measure with the font selected in the context, so the canvas's font
    // is selected before any of them.
    SelectObject(dc, s.canvas.Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, tm));
    TSize one;
    GetTextExtentPoint32(dc, "Hello world", one);

    // With DT_CALCRECT nothing is drawn: the empty rectangle keeps its top left corner and grows
    // to the size of the text.
    TRect calc = Rect(10, 10, 10, 10);
    EXPECT_EQ(DrawText(dc, "Hello world", calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(calc, Rect(10, 10, 10 + one.cx, 10 + tm.tmHeight));

    // Half the width of "Hello world" plus 10 pixels has room for one word but not for two, so the
    // three words take three lines.
    TRect narrow = Rect(0, 0, one.cx / 2 + 10, 0);
    EXPECT_EQ(DrawText(dc, "Hello world again", narrow, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
    EXPECT_LE(narrow.Right, one.cx / 2 + 10);

    // LF alone and CR LF each count as one break; without DT_WORDBREAK the text splits only at
    // these.
    TRect lines = Rect(0, 0, 200, 0);
    EXPECT_EQ(DrawText(dc, "a\nb\r\nc", lines, DT_CALCRECT), 3 * tm.tmHeight);

    TRect ell = Rect(0, 0, one.cx / 2, 20);
    DrawText(dc, "Hello world", ell, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(ell.Width(), one.cx / 2);

    // The middle of this rectangle is (150, 70). The tolerances allow for letters whose ink does
    // not fill their cells evenly.
    TRect centred = Rect(100, 40, 200, 100);
    DrawText(dc, "Mid", centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const QRect ink = InkBox(s.finish(), QRect(100, 40, 100, 60));
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.center().x(), 150, 2);
    EXPECT_NEAR(ink.center().y(), 70, 3);
}

TEST(Gdi, HotkeyPrefixUnderlinesOrHides)
{
    // One drawing mode for "&File" and whether the underline must show; name labels a failure.
    struct Row {
        const char* name;
        unsigned format;
        bool underline;
    } rows[] = {
        { "shown", 0, true },
        { "hidden", DT_HIDEPREFIX, false },
    };
    for (const Row& r : rows) {
        Surface s(100, 40);
        s.canvas.Font()->SetName("Arial");
        s.canvas.Font()->SetSize(14);
        HDC dc = s.canvas.Handle();
        SelectObject(dc, s.canvas.Font()->Handle());
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRIC tm;
        GetTextMetrics(dc, tm);
        TRect rect = Rect(0, 0, 100, 40);
        DrawText(dc, "&File", rect, DT_SINGLELINE | r.format);
        // Measured before finish(), which frees the context.
        TRect calc = Rect(0, 0, 0, 0);
        // The ampersand is a mark and takes no room, so the measured width must be that of "File"
        // alone.
        DrawText(dc, "&File", calc, DT_CALCRECT | DT_SINGLELINE);
        TSize plain;
        GetTextExtentPoint32(dc, "File", plain);
        EXPECT_EQ(calc.Width(), plain.cx) << r.name;
        const QImage& img = s.finish();
        // Below the baseline of "File" only the underline can leave ink.
        const QRect under = InkBox(img, QRect(0, tm.tmAscent + 1, 100, tm.tmDescent));
        EXPECT_EQ(!under.isNull(), r.underline) << r.name;
    }
}

TEST(Gdi, DrawTextTakesEachLineBreakPairOnce)
{
    // A text with its expected number of lines. Two different break characters side by side make
    // one break, two equal ones make two: in "\n\r\n" the first two pair up and the last LF stands
    // alone, which gives three lines.
    struct Row {
        const char* name;
        const char* text;
        int lines;
        const char* widest; // the longest line, measured alone
    } rows[] = {
        { "LF", "ab\ncd", 2, "ab" },
        { "CR LF", "ab\r\ncd", 2, "ab" },
        { "LF CR, as a caption's break marker becomes", "ab\n\rcd", 2, "ab" },
        { "lone CR", "ab\rcd", 2, "ab" },
        { "LF CR LF: one pair, then a break", "ab\n\r\ncd", 3, "ab" },
        { "CR CR: two breaks", "ab\r\rcd", 3, "ab" },
        { "break at the end", "abc\n\r", 2, "abc" },
        { "no stray CR in a line's width", "W\n\rWWW", 2, "WWW" },
    };
    for (const Row& r : rows) {
        Surface s(200, 100);
        s.canvas.Font()->SetName("Arial");
        s.canvas.Font()->SetSize(10);
        HDC dc = s.canvas.Handle();
        SelectObject(dc, s.canvas.Font()->Handle());
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc, tm));
        TSize widest;
        GetTextExtentPoint32(dc, r.widest, widest);
        // The width of 200 is more than these short lines need, so DT_WORDBREAK adds no lines of
        // its own and the count comes from the break characters.
        TRect calc = Rect(0, 0, 200, 0);
        EXPECT_EQ(DrawText(dc, r.text, calc, DT_CALCRECT | DT_WORDBREAK), r.lines * tm.tmHeight) << r.name;
        // The rectangle shrinks to the widest line. A CR left in the text would be measured as a
        // character and make it too wide.
        EXPECT_EQ(calc.Width(), widest.cx) << r.name;
    }
}

TEST(Gdi, HotkeyMarkFindsItsLineAfterAPairedBreak)
{
    Surface s(100, 80);
    s.canvas.Font()->SetName("Arial");
    s.canvas.Font()->SetSize(14);
    HDC dc = s.canvas.Handle();
    SelectObject(dc, s.canvas.Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRIC tm;
    GetTextMetrics(dc, tm);
    TRect rect = Rect(0, 0, 100, 80);
    // Without DT_SINGLELINE the pair breaks the line, so the position of the mark has to be worked
    // out within "cd" and not from the start of the text.
    DrawText(dc, "ab\n\r&cd", rect, 0);
    const QImage& img = s.finish();
    // The underline sits below the second line's baseline, under its first letter only.
    const QRect under = InkBox(img, QRect(0, tm.tmHeight + tm.tmAscent + 1, 100, tm.tmDescent));
    ASSERT_FALSE(under.isNull());
    // Size 14 is an em of 19 pixels, so "c" is about 10 pixels wide and "cd" about 20. A limit of
    // 14 tells an underline below one letter from one below both.
    EXPECT_LT(under.right(), 14);
}

TEST(Gdi, CallsRefuseADeletedContext)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(IsLiveDC(dc));
    // From here on dc is a stale handle. Each call has to notice this and return its own failure
    // value: CLR_INVALID for colours, 0 for modes, levels and heights, null or false for the rest.
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(IsLiveDC(dc));
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(dc), CLR_INVALID);
    EXPECT_EQ(GetBkMode(dc), 0);
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_EQ(SelectObject(dc, StockPen()), nullptr);
    TRect r = Rect(0, 0, 10, 10);
    EXPECT_EQ(DrawText(dc, "x", r, 0), 0);
    EXPECT_FALSE(TextOut(dc, 0, 0, "x"));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    TSize size;
    EXPECT_FALSE(GetTextExtentPoint32(dc, "x", size));
    // A second deletion is refused as well.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(Gdi, ObjectsInUseCannotBeDeleted)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // The pen that was selected before is kept, since selecting it back is what releases the new
    // one.
    HPEN old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    // The cast picks the overload for pens; a bare nullptr would fit several handle types.
    EXPECT_FALSE(DeleteObject(static_cast<HPEN>(nullptr)));

    HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
    HBITMAP before = SelectObject(dc, bmp);
    // A new memory context already has a bitmap selected, so there is one to put back later.
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(DeleteObject(bmp));
    SelectObject(dc, before);
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 4), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}

// An object stays in use while any context holds it, selected now or in a saved state, and is free
// again once the last lets it go: by selecting another, restoring past the save, or being deleted.
TEST(Gdi, ObjectsHeldInSavedStatesOrOtherContextsCannotBeDeletedOrRemade)
{
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(0x0000FF);
    HPEN pen = CreatePen(PS_SOLID, 1, 0x00FF00);
    HBRUSH oldA = SelectObject(a, brush);
    const int level = SaveDC(a);
    // The brush is no longer selected, but the saved state still refers to it and would bring it
    // back on restore.
    SelectObject(a, oldA);
    EXPECT_FALSE(DeleteObject(brush)) << "held by the saved state";
    EXPECT_FALSE(RemakeBrush(brush, BS_SOLID, 0, 0xFFFFFF));
    SelectObject(b, brush);
    // Restoring selects the brush into a again, so it has to be taken out once more before only
    // the other context holds it.
    RestoreDC(a, level);
    SelectObject(a, oldA);
    EXPECT_FALSE(DeleteObject(brush)) << "still held by the other context";
    // Choosing the pen lets the brush go from b; deleting b then lets the pen go too, so both can
    // be remade below.
    SelectObject(b, pen);
    EXPECT_TRUE(DeleteDC(b));
    EXPECT_FALSE(DeleteObject(StockBrush()));

    // Free again: made over keeps the handle and takes the new colour and style.
    EXPECT_TRUE(RemakeBrush(brush, BS_HATCHED, HS_CROSS, 0x123456));
    EXPECT_EQ(brush->style, BS_HATCHED);
    EXPECT_EQ(brush->color, 0x123456u);
    // A refused remake must leave the object usable, as the brush is still deleted successfully at
    // the end.
    EXPECT_FALSE(RemakeBrush(brush, BS_HATCHED, 99, 0)) << "no such hatch";
    EXPECT_FALSE(RemakePen(pen, 42, 1, 0)) << "no such pen style";
    // The colour keeps only its low three bytes: 0x01ABCDEF becomes 0xABCDEF.
    EXPECT_TRUE(RemakePen(pen, PS_DOT, 3, 0x01ABCDEF));
    EXPECT_EQ(pen->width, 3);
    EXPECT_EQ(pen->color, 0xABCDEFu);
    // Stock objects are shared, so they can be neither remade nor deleted.
    EXPECT_FALSE(RemakePen(StockPen(), PS_SOLID, 1, 0));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(a));
}

// A canvas changing colour for every band makes its retired pens and brushes over; each band
// still draws in its own colour.
TEST(Gdi, CanvasBandsDrawTheirOwnColoursWhileHandlesAreMadeOver)
{
    Surface s(40, 40);
    // Holds the distinct handles seen. A brush that is made over keeps its address and adds
    // nothing to the set.
    std::set<HBRUSH> brushes;
    for (int i = 0; i < 8; ++i) {
        // Each band gets a colour of its own, within byte range up to the last: i = 2 gives (60,
        // 195, 14) and i = 7 gives (210, 45, 49).
        const auto color = static_cast<TColor>(RGB(30 * i, 255 - 30 * i, 7 * i));
        s.canvas.Pen()->SetColor(color);
        s.canvas.Brush()->SetColor(color);
        s.canvas.Rectangle(0, 5 * i, 40, 5 * i + 5);
        brushes.insert(s.canvas.Brush()->Handle());
    }
    // Eight colours would need eight brushes if each change created a new one. The pixels are read
    // afterwards, so a handle remade too early would show as a wrong band.
    EXPECT_LE(brushes.size(), 3u) << "handles are made over rather than made anew";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetPixel(s.canvas.Handle(), 20, 5 * i + 2), RGB(30 * i, 255 - 30 * i, 7 * i)) << i;
}

TEST(Gdi, BitBltCopiesBetweenMemoryAndPaintContexts)
{
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(mem, 10, 10);
    HBITMAP old = SelectObject(mem, bmp);
    // A white ground under the red square, so that only the square counts as ink after the copies.
    Fill(mem, Rect(0, 0, 10, 10), RGB(255, 255, 255));
    Fill(mem, Rect(2, 2, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 3, 3), RGB(255, 0, 0));

    Surface s;
    HDC dc = s.canvas.Handle();
    EXPECT_TRUE(BitBlt(dc, 20, 20, 10, 10, mem, 0, 0, SRCCOPY));
    // Doubles the bitmap: the square from 2 to 5 lands on 4 to 10, which is six pixels wide. The
    // plain copy above only shifts it by 20, to 22.
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 20, 20, mem, 0, 0, 10, 10, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    // The bitmap cannot be deleted while it is selected, so the former one goes back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    QImage& img = s.finish();
    EXPECT_EQ(InkBox(img, QRect(20, 20, 20, 20)), QRect(22, 22, 3, 3));
    EXPECT_EQ(InkBox(img, QRect(0, 0, 20, 20)), QRect(4, 4, 6, 6));
}

TEST(Gdi, FocusRectTwiceLeavesNoTrace)
{
    Surface s;
    HDC dc = s.canvas.Handle();
    DrawFocusRect(dc, Rect(2, 2, 12, 12));
    // A separate copy, because the second call changes the same image. The rectangle is drawn by
    // inverting pixels, so repeating it restores them.
    const QImage once = s.image.copy();
    DrawFocusRect(dc, Rect(2, 2, 12, 12));
    QImage& twice = s.finish();
    EXPECT_FALSE(InkBox(once).isNull());
    EXPECT_TRUE(InkBox(twice).isNull());
}
