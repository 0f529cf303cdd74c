/*
 * Draws a picture button and tracks its hover and pressed state. Setting the glyph or the picture
 * count cuts the strip into FParts, from which Paint picks one by the enabled state. The message
 * and mouse handlers change flags, ask for a repaint and pass the event on to the base class.
 */
#include "platform/forms/Buttons.h"

#include <QImage>

namespace plat {

namespace {

// The disabled look of a single picture: its shape etched in highlight, then in shadow.
std::unique_ptr<TBitmap> EtchedCopy(const TBitmap& up, TColor ground)
{
    // RGB32 pixels read back with alpha 255, just as qRgb builds hole, so the comparison below
    // depends on colour alone.
    const QImage source = up.Image().convertToFormat(QImage::Format_RGB32);
    const TColor g = ColorToRGB(ground);
    // TColor keeps red in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    const QRgb hole
        = qRgb(static_cast<int>(g & 0xFF), static_cast<int>(g >> 8 & 0xFF), static_cast<int>(g >> 16 & 0xFF));
    const auto rgb = [](TColor c) {
        const TColor v = ColorToRGB(c);
        return qRgb(
            static_cast<int>(v & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v >> 16 & 0xFF));
    };
    QImage etched(source.size(), QImage::Format_RGB32);
    etched.fill(hole);
    // The highlight goes down first, one pixel right and down, and the unshifted shadow then
    // covers it where they overlap. A lone source pixel at (3, 3) ends as shadow there and
    // highlight at (4, 4). The loop bounds keep the shifted writes inside the image.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? 1 : 0;
        const QRgb ink = pass == 0 ? rgb(clBtnHighlight) : rgb(clBtnShadow);
        for (int y = 0; y + shift < source.height(); ++y)
            for (int x = 0; x + shift < source.width(); ++x)
                if (source.pixel(x, y) != hole)
                    etched.setPixel(x + shift, y + shift, ink);
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(etched);
    return bitmap;
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetFlat(bool value)
{
    if (value == FFlat)
        return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // The lower limit also protects the division in SplitGlyph: 0 becomes 1, and 9 becomes 4.
    value = value < 1 ? 1 : (value > 4 ? 4 : value);
    if (value == FNumGlyphs)
        return;
    FNumGlyphs = value;
    SplitGlyph();
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap& value)
{
    FGlyph.Assign(value);
    SplitGlyph();
    Invalidate();
}

void TSpeedButton::SplitGlyph()
{
    FParts.clear();
    if (FGlyph.Empty())
        return;
    const QImage all = FGlyph.Image();
    // The whole strip's see-through colour holds for each picture in it.
    const TColor ground = FGlyph.TransparentColor();
    // Leftover columns are dropped: 50 pixels for 3 pictures gives 16 each. A strip narrower than
    // the count gives width 0, hence no parts and no picture.
    const int width = all.width() / FNumGlyphs;
    for (int i = 0; i < FNumGlyphs && width > 0; ++i) {
        auto part = std::make_unique<TBitmap>();
        part->SetImage(all.copy(i * width, 0, width, all.height()));
        FParts.push_back(std::move(part));
    }
    // Paint reads part 1 when disabled, so a lone picture needs a partner. FParts therefore holds
    // either nothing or at least two entries.
    if (FParts.size() == 1)
        FParts.push_back(EtchedCopy(*FParts[0], ground));
    for (auto& part : FParts) {
        part->SetTransparentMode(TTransparentMode::tmFixed);
        part->SetTransparentColor(ground);
        part->SetTransparent(true);
    }
}

void TSpeedButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        FMouseInControl = true;
        Invalidate();
        break;
    case CM_MOUSELEAVE:
        FMouseInControl = false;
        Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
    TCustomControl::WndProc(Message);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft && Enabled()) {
        FPressed = true;
        Invalidate();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Tests FPressed instead of Enabled, so a button disabled while held down still comes up.
    if (Button == TMouseButton::mbLeft && FPressed) {
        FPressed = false;
        Invalidate();
    }
    // The click itself comes from the control's own press-and-release handling.
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect r = ClientRect();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    const bool framed = !FFlat || (Enabled() && (FMouseInControl || FPressed));
    if (framed) {
        const TColor topLeft = FPressed ? clBtnShadow : clBtnHighlight;
        const TColor bottomRight = FPressed ? clBtnHighlight : clBtnShadow;
        canvas->Pen()->SetColor(topLeft);
        // The pen position carries over the colour change, so the edges form one path. At 23 by 22
        // it runs from (0, 21) up to (0, 0), to (22, 0), down to (22, 21) and back left.
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Top);
        canvas->LineTo(r.Right - 1, r.Top);
        canvas->Pen()->SetColor(bottomRight);
        canvas->LineTo(r.Right - 1, r.Bottom - 1);
        canvas->LineTo(r.Left - 1, r.Bottom - 1);
    }
    if (FParts.empty())
        return;
    TBitmap* part = FParts[Enabled() ? 0 : 1].get();
    // The picture moves one pixel right and down while pressed: 16 pixels wide in 23, it starts at
    // 3, or 4 when down.
    const int offset = FPressed ? 1 : 0;
    const int x = (r.Right - part->Width()) / 2 + offset;
    const int y = (r.Bottom - part->Height()) / 2 + offset;
    canvas->Draw(x, y, part);
}

} // namespace plat
