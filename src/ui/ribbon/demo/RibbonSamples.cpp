/*
 * Builds two lists of labelled samples, each a canvas size and a function that paints on a canvas
 * of that size. Building a list paints just the small swatch picture; the ribbon drawing routines
 * run later, when a caller invokes Paint, so the functions hold what they need by value or by
 * shared pointer. Coordinates are fixed numbers, so a sample's size and the boxes inside it have
 * to change together. Some samples set the canvas's brush or font and do not restore it.
 */
#include "ui/ribbon/demo/RibbonSamples.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"

#include "ui/foundation/GPColor.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"

#include <memory>

using namespace plat;

namespace {

// A 16 x 16 picture: a blue frame around an orange square on a magenta ground (the key colour).
std::shared_ptr<TBitmap> Swatch()
{
    // Three nested fills, each over the last, leave a magenta margin and a blue frame of 2 pixels
    // each around an 8 x 8 square.
    auto b = std::make_shared<TBitmap>();
    b->SetSize(16, 16);
    TCanvas& c = *b->Canvas();
    c.Brush()->SetColor(clFuchsia);
    c.FillRect({ 0, 0, 16, 16 });
    c.Brush()->SetColor(clBlue);
    c.FillRect({ 2, 2, 14, 14 });
    // Red is in the low byte of such a colour number: FF red, 80 green and 00 blue make the
    // orange.
    c.Brush()->SetColor(0x0080FF);
    c.FillRect({ 4, 4, 12, 12 });
    return b;
}

// The two branches use different boxes: the shadowed text ends at x = 116 and the plain one at 76,
// which leaves 4 pixels at the right of the 120 and 80 wide canvases of their samples.
void Text(TCanvas& c, const std::string& caption, TAntiAlias aa, bool shadowed)
{
    TFont font;
    font.SetName("Segoe UI");
    font.SetSize(9);
    font.SetColor(0x5A3E1E);
    if (shadowed)
        ribbon::DrawShadowText(c, TAlignment::taLeftJustify, { 4, 4, 116, 28 }, caption, "", font, true, true,
            aa, 0xE0C090, true);
    else
        ribbon::DrawCaptionText(
            c, TAlignment::taLeftJustify, 0, { 4, 4, 76, 28 }, caption, font, true, true, aa, true);
}

} // namespace

std::vector<TRibbonSample> RibbonPrimitiveSamples()
{
    // Made once here and captured by the "images" function as shared pointers, so both live as
    // long as a copy of that sample. References to these locals would dangle by the time Paint
    // runs.
    const auto swatch = Swatch();
    auto list = std::make_shared<TCustomImageList>(nullptr);
    list->SetSize(16, 16);
    list->Add(*swatch);
    return {
        { "fade right", 120, 40,
            [](TCanvas& c) {
                ribbon::FillAlphaGradientFadeRight(c.Handle(), { 0, 0, 120, 39 }, 0xC07030, 100, 200);
            } },
        { "alpha framed", 60, 40,
            [](TCanvas& c) {
                ribbon::FillAlphaGradientFramed(c.Handle(), { 5, 6, 55, 33 }, 0xC07030, 0x804020);
            } },
        { "glow + fade", 60, 40,
            [](TCanvas& c) {
                ribbon::FillGlowGradient(c.Handle(), { 0, 0, 60, 20 });
                ribbon::FillFadeGradient(c.Handle(), { 0, 20, 60, 40 }, 0x404040);
            } },
        { "glyphs", 90, 24,
            [](TCanvas& c) {
                // The four boxes are 16 wide and start every 18 pixels, at 0, 18, 36 and 54; the
                // arrow follows at 76.
                ribbon::DrawMinimizeGlyph(c, { 0, 2, 16, 18 }, clBlack);
                ribbon::DrawMaximizeGlyph(c, { 18, 2, 34, 18 }, clBlack);
                ribbon::DrawRestoreGlyph(c, { 36, 2, 52, 18 }, clBlack);
                ribbon::DrawCloseGlyph(c, { 54, 2, 70, 18 }, clBlack, 2);
                ribbon::DrawDropDownArrowGP(nullptr, &c, clBlack, { 76, 9 });
            } },
        { "grips", 40, 40,
            [](TCanvas& c) {
                c.Brush()->SetColor(clBtnFace);
                c.FillRect({ 0, 0, 40, 40 });
                // The first bar keeps x at 8 and runs down, the second keeps y at 20 and runs
                // across; the last argument changes with the direction.
                ribbon::DrawGripBar(c, { 8, 6 }, { 8, 34 }, true);
                ribbon::DrawGripBar(c, { 16, 20 }, { 34, 20 }, false);
            } },
        { "images", 60, 24,
            [swatch, list](TCanvas& c) {
                ribbon::DrawImageListImageGP(nullptr, &c, { 4, 4 }, list.get(), 0, true);
                // This call and the next differ in place and in the last flag alone, so the pair
                // shows what that flag changes.
                ribbon::DrawGraphicGP(nullptr, &c, { 24, 4 }, swatch.get(), true);
                ribbon::DrawGraphicGP(nullptr, &c, { 42, 4 }, swatch.get(), false);
            } },
        { "framed", 70, 50,
            [](TCanvas& c) {
                ribbon::DrawFramedBackground(
                    c, { 2, 2, 68, 48 }, 30, 0xFCF2E8, 0xF5E2D0, 0xE8D0B8, 0xF8EEE4, 0xC0A080, 3);
            } },
        { "QAT frame", 130, 40,
            [](TCanvas& c) {
                c.Brush()->SetColor(0xF0D8C0);
                c.FillRect({ 0, 0, 130, 40 });
                ribbon::DrawQATFrame(c.Handle(), { 8, 8, 112, 30 });
            } },
        { "caption ...", 80, 32,
            [](TCanvas& c) { Text(c, "Insert Picture", TAntiAlias::aaAntiAlias, false); } },
        { "shadowed", 120, 32, [](TCanvas& c) { Text(c, "Home", TAntiAlias::aaAntiAlias, true); } },
        { "vertical", 40, 70,
            [](TCanvas& c) {
                c.Font()->SetName("Segoe UI");
                // The angle is in tenths of a degree, so -900 is a quarter turn.
                c.Font()->SetOrientation(-900);
                ribbon::DrawVerticalAccelText(c, "Fi&le", { 28, 6 });
            } },
    };
}

std::vector<TRibbonSample> RibbonFaceSamples()
{
    std::vector<TRibbonSample> out;
    const struct {
        const char* label;
        TGDIPGradient upper, lower;
        bool round;
    } faces[] = {
        { "radial", TGDIPGradient::ggRadial, TGDIPGradient::ggRadial, true },
        { "vertical", TGDIPGradient::ggVertical, TGDIPGradient::ggVertical, false },
        { "diagonal", TGDIPGradient::ggDiagonalForward, TGDIPGradient::ggDiagonalBackward, true },
    };
    // Each function captures f by copy, because the faces array is gone once this function has
    // returned.
    for (const auto& f : faces)
        out.push_back({ std::string("face ") + f.label, 90, 40, [f](TCanvas& c) {
                           ribbon::DrawVistaGradient(c, { 4, 4, 86, 36 }, 0xFCF3EB, 0xF7E4D2, 0xEFD6BF,
                               0xFBEFE3, 0xC6A585, f.upper, f.lower, f.round);
                       } });
    out.push_back({ "face flat", 90, 40, [](TCanvas& c) {
                       ribbon::DrawVistaGradient(c, { 4, 4, 86, 36 }, 0xF2E4D5, clNone, clNone, clNone,
                           0xC6A585, TGDIPGradient::ggVertical, TGDIPGradient::ggVertical, false);
                   } });
    out.push_back({ "row L M M R", 100, 30, [](TCanvas& c) {
                       const TButtonPosition pos[] = { TButtonPosition::bpLeft, TButtonPosition::bpMiddle,
                           TButtonPosition::bpMiddle, TButtonPosition::bpRight };
                       for (int i = 0; i < 4; ++i) {
                           // Each button is painted at 0, 0 on a bitmap of its own and then drawn
                           // 22 pixels, its own width, after the last one: x is 4, 26, 48 and 70,
                           // so the faces touch and end at 92 of 100. The i == 2 flag is set for
                           // the third alone.
                           TBitmap b;
                           b.SetSize(22, 20);
                           ribbon::PaintVistaButtonFace(*b.Canvas(), { 0, 0, 22, 20 }, 0xFBF1E8, 0xF5E0CC,
                               0xEBD2BA, 0xF8E9DA, 0xB89878, TGDIPGradient::ggRadial, TGDIPGradient::ggRadial,
                               false, i == 2, pos[i], true, true);
                           c.Draw(4 + 22 * i, 5, &b);
                       }
                   } });
    out.push_back({ "standalone", 60, 30, [](TCanvas& c) {
                       TBitmap b;
                       b.SetSize(22, 20);
                       ribbon::PaintVistaButtonFace(*b.Canvas(), { 0, 0, 22, 20 }, 0xD8F0FF, 0x9CD8FF,
                           0x70C8FF, 0xB0E4FF, 0x3C9AD8, TGDIPGradient::ggVertical, TGDIPGradient::ggRadial,
                           false, true, TButtonPosition::bpStandalone, true, false);
                       c.Draw(4, 5, &b);
                       // The last four numbers are a place and a size, not edges as in the boxes
                       // above: 22 wide from 32 ends at 54, inside the 60-pixel canvas.
                       ribbon::FillVerticalGradientGP(nullptr, &c, 0xFFFFFF, 0xC8A880, { 32, 5, 22, 20 });
                   } });
    return out;
}
