/*
 * Keeps the pixels in a QImage inside one TGdiBitmap, which the canvas's memory context has
 * selected, so canvas painting and direct pixel access work on the same image. Code that reads or
 * replaces the pixels calls FinishPainting first, because a painter may still be open on them.
 * Drawing onto another canvas goes through Drawable, which picks the image itself or a converted
 * copy held in FKept, and Draw may add a stretched copy beside it. Those copies are matched
 * against the image's cache key, so a change of pixels makes them anew.
 */
#include "platform/canvas/Bitmap.h"

#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/PictureFormat.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace plat {

namespace {

// pfDevice and pf24bit share a format of four bytes per pixel without opacity; pf32bit alone
// stores alpha, with the colours premultiplied by it.
QImage::Format FormatFor(TPixelFormat format)
{
    return format == TPixelFormat::pf32bit ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

// The canvas of a bitmap: a memory context with the bitmap selected, made on first use.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner)
        : FOwner(owner)
    {
    }
    void Release() { SetOwnedHandle(nullptr); }
    // Looks without creating: Handle() on its own would make a context just to find that nothing
    // was painted.
    HDC Current() { return HandleAllocated() ? Handle() : nullptr; }

protected:
    void CreateHandle() override
    {
        HDC dc = CreateCompatibleDC(nullptr);
        // The TGdiBitmap is selected, not its image, so the image can be replaced later while the
        // context stays valid.
        SelectObject(dc, FOwner.FBitmap.get());
        SetOwnedHandle(dc);
    }

private:
    TBitmap& FOwner;
};

// The canvas (with its font, pen and brush) is made on first use: most bitmaps of a form, a
// button's pictures for each state among them, are never drawn on.
TBitmap::TBitmap()
    : FBitmap(std::make_unique<TGdiBitmap>())
{
}

TBitmap::~TBitmap()
{
    // The context still has FBitmap selected, so it is freed while that bitmap exists.
    if (FCanvas)
        FCanvas->Release();
}

void TBitmap::FinishPainting() const
{
    if (!FCanvas)
        return;
    if (HDC dc = FCanvas->Current())
        dc->EndPainting();
}

bool TBitmap::Empty() const
{
    return FBitmap->image.isNull();
}

int TBitmap::Width() const
{
    return FBitmap->image.width();
}

int TBitmap::Height() const
{
    return FBitmap->image.height();
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    FinishPainting();
    QImage resized;
    // A zero on either side leaves a null image: SetSize(10, 0) makes both Width() and Height()
    // read 0.
    if (width > 0 && height > 0) {
        resized = QImage(width, height, FormatFor(FPixelFormat));
        resized.fill(Qt::white);
        if (!FBitmap->image.isNull()) {
            QPainter p(&resized);
            // Source mode copies the old pixels with their opacity; the default mode would blend
            // translucent ones with the white fill.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, FBitmap->image);
        }
    }
    FBitmap->image = resized;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    if (value == FPixelFormat)
        return;
    // Stored even without pixels, so that a later SetSize creates the image in this format.
    FPixelFormat = value;
    if (!FBitmap->image.isNull()) {
        FinishPainting();
        FBitmap->image = FBitmap->image.convertToFormat(FormatFor(value));
    }
    Changed();
}

// The bytes are premultiplied: white at half opacity is 128, 128, 128, 128. Asking for the row
// gives the image a new cache key, which is how Drawable learns of the edit, so fetch the pointer
// again after a draw rather than keeping it. Replacing the image also ends the pointer's life.
std::uint8_t* TBitmap::ScanLine(int row)
{
    if (FPixelFormat != TPixelFormat::pf32bit || row < 0 || row >= Height())
        return nullptr;
    FinishPainting();
    return FBitmap->image.scanLine(row);
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<BitmapCanvas>(*this);
    return FCanvas.get();
}

HBITMAP TBitmap::Handle()
{
    return FBitmap.get();
}

TColor TBitmap::TransparentColor() const
{
    // Fixed mode with no colour chosen yet falls through to the corner pixel, as automatic mode
    // does.
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clNone)
        return FTransparentColor;
    if (Empty())
        return clDefault;
    FinishPainting();
    const QColor c = FBitmap->image.pixelColor(0, Height() - 1);
    return static_cast<TColor>(RGB(c.red(), c.green(), c.blue()));
}

void TBitmap::SetTransparentColor(TColor value)
{
    FTransparentColor = value;
    // clDefault is the way back to automatic mode; any other value fixes the colour.
    FTransparentMode = value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    if (value == FTransparentMode)
        return;
    FTransparentMode = value;
    Changed();
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    // Both sides are finished: the source so that its latest painting is copied, this one because
    // its image is about to be replaced.
    source.FinishPainting();
    FinishPainting();
    FBitmap->image = source.FBitmap->image.copy();
    FPixelFormat = source.FPixelFormat;
    FTransparentColor = source.FTransparentColor;
    FTransparentMode = source.FTransparentMode;
    SetTransparent(source.Transparent());
    Changed();
}

bool TBitmap::LoadFromBytes(const std::string& bytes)
{
    // A failed decode returns before anything is touched, so the previous picture stays.
    const QImage image = DecodePicture(bytes.data(), bytes.size());
    if (image.isNull())
        return false;
    SetImage(image);
    return true;
}

std::string TBitmap::SaveToBytes() const
{
    if (Empty())
        return {};
    FinishPainting();
    return EncodeBitmapFile(FBitmap->image);
}

const QImage& TBitmap::Image() const
{
    FinishPainting();
    return FBitmap->image;
}

void TBitmap::SetImage(const QImage& image)
{
    FinishPainting();
    // The incoming image decides the pixel format and overrides an earlier SetPixelFormat; an ARGB
    // image counts as 32-bit even if all its pixels are opaque.
    FPixelFormat = image.hasAlphaChannel() ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
    FBitmap->image = image.convertToFormat(FormatFor(FPixelFormat));
    Changed();
}

// A picture drawn with a transparent colour or with its opacity dropped.
struct TBitmap::Kept {
    qint64 from = 0; // the cache key of the pixels drawable was made from
    bool transparent = false;
    // Compared together with from and transparent before drawable is reused; 0 when no colour is
    // transparent.
    QRgb key = 0;
    QImage drawable;
    QImage scaled; // drawable at the size last drawn, when that differs from its own
};

const QImage& TBitmap::Drawable()
{
    FinishPainting();
    const QImage& image = FBitmap->image;
    // The key is built with full opacity: red 255, green 0, blue 255 gives 0xFFFF00FF. In
    // automatic mode it follows the corner pixel, so painting there can change it.
    const bool transparent = Transparent();
    // Pixels of the transparent colour leave the canvas as it is.
    const QRgb key = transparent ? 0xFF000000u
            | qRgb(
                GetRValue(TransparentColor()), GetGValue(TransparentColor()), GetBValue(TransparentColor()))
                                 : 0;
    if (!transparent && !image.hasAlphaChannel()) {
        FKept.reset(); // drawn as it is: a copy kept would make the next paint into it copy it all
        return image;
    }
    if (!FKept)
        FKept = std::make_unique<Kept>();
    Kept& kept = *FKept;
    if (kept.from == image.cacheKey() && kept.transparent == transparent && kept.key == key
        && !kept.drawable.isNull())
        return kept.drawable;
    // Replacing the whole record also drops scaled, which would otherwise show the old pixels at
    // the same size.
    kept = Kept { image.cacheKey(), transparent, key, {}, {} };
    if (transparent) {
        CountImageMade();
        // Colours are compared unpremultiplied, since premultiplied values of a translucent pixel
        // differ from its real colour.
        QImage source = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            // Opacity is left out of the match: 0x80FF00FF equals the key 0xFFFF00FF and is
            // cleared too.
            for (int x = 0; x < source.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
        kept.drawable = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        CountImageMade();
        // A bitmap with alpha that is not marked transparent is drawn opaque.
        kept.drawable = image.convertToFormat(QImage::Format_RGB32);
    }
    return kept.drawable;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect)
{
    HDC dc = canvas.Handle();
    if (!dc || Empty())
        return;
    const QImage& source = Drawable();
    TDCPaintScope scope(dc);
    if (!scope)
        return;
    QPainter& painter = *scope.painter();
    const QRect target(rect.Left, rect.Top, rect.Width(), rect.Height());
    const QTransform device = painter.combinedTransform();
    // The stretched copy is used only where it lands pixel for pixel, under a whole-pixel shift.
    // Drawing 16x16 into 32x32 at a shift of 10 uses it; at 10.5, or under a scale or rotation,
    // the painter stretches the source itself. Without FKept there is nowhere to store a copy.
    if (!FKept || target.size() == source.size() || target.isEmpty()
        || device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx())
        || device.dy() != std::floor(device.dy())) {
        painter.drawImage(target, source);
        return;
    }
    // Stretched: scaled once, as the painter would scale it, and laid down as it is after that.
    QImage& scaled = FKept->scaled;
    // Size alone is enough to check here, because Drawable has already emptied scaled if the
    // pixels or the key changed.
    if (scaled.size() != target.size()) {
        CountImageMade();
        scaled = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        QPainter scaling(&scaled);
        scaling.setCompositionMode(QPainter::CompositionMode_Source);
        scaling.setRenderHints(painter.renderHints());
        scaling.drawImage(QRect(QPoint(0, 0), target.size()), source);
    }
    painter.drawImage(target.topLeft(), scaled);
}

} // namespace plat
