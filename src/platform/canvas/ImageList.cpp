/*
 * Keeps equally sized pictures as 32-bit images, cuts added bitmaps into them and paints them by
 * index. Added input passes through AddPieces or AddImage, which also flatten the alpha of a
 * 24-bit list. Changes to the pictures end in Changed, which drops the cached icon bytes before it
 * calls the links and then OnChange. A list and its links hold plain pointers to each other, so
 * the destructor on either side has to clear the other's.
 */
#include "platform/canvas/ImageList.h"

#include "platform/canvas/DeviceContext.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace plat {

struct TCustomImageList::TImages {
    // A picture's position here is its index for callers, so erasing one moves each later picture
    // down by one.
    std::vector<QImage> list;
    // Each picture's file bytes once asked for, until the list changes: pictures that paint draw
    // from them again and again.
    std::vector<std::string> icons;
};

namespace {

// A 24-bit list keeps a mask, not an alpha channel: a pixel is there or it is not.
void MaskAlpha(QImage& image)
{
    // Rows are read as QRgb, so the image must hold 32 bits a pixel. With the threshold at 128,
    // 0x80102030 becomes 0xFF102030 and 0x7F102030 becomes 0.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xFF000000u) : 0u;
    }
}

// The image's shape (its opaque pixels) in one colour.
QImage Shape(const QImage& image, QRgb color)
{
    // Uses the same threshold as MaskAlpha, so the soft edges of a 32-bit picture turn hard here.
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 128 ? (color | 0xFF000000u) : 0u);
    return out;
}

QRgb SystemRgb(TColor c)
{
    return ToQColor(static_cast<COLORREF>(ColorToRGB(c))).rgb();
}

} // namespace

TChangeLink::~TChangeLink()
{
    // A link that dies first must leave FLinks, or Changed would later call through a dangling
    // pointer.
    if (FSender)
        FSender->UnRegisterChanges(this);
}

TCustomImageList::TCustomImageList(TComponent* AOwner)
    : TComponent(AOwner)
    , FImages(std::make_unique<TImages>())
{
}

TCustomImageList::~TCustomImageList()
{
    // Links may outlive the list. With FSender null, their destructors no longer reach back to it.
    for (TChangeLink* link : FLinks)
        link->FSender = nullptr;
}

int TCustomImageList::Count() const
{
    return static_cast<int>(FImages->list.size());
}

void TCustomImageList::SetSize(int width, int height)
{
    // A width of at least 1 also keeps the division in AddPieces from dividing by zero.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    FImages->list.clear();
    Changed();
}

int TCustomImageList::AddPieces(TBitmap& image, const TColor* maskColor)
{
    if (image.Empty())
        return -1;
    // Plain ARGB32 lets the loops below treat a pixel as one QRgb. Writing through scanLine
    // detaches the image data, so the caller's bitmap keeps its pixels.
    QImage source = image.Image().convertToFormat(QImage::Format_ARGB32);
    if (maskColor) {
        // The alpha byte is masked off here and in the comparison, so pixels match by colour
        // alone.
        const QRgb key = ToQColor(static_cast<COLORREF>(ColorToRGB(*maskColor))).rgb() & 0xFFFFFF;
        const int w = source.width(), h = source.height();
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            for (int x = 0; x < w; ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    const int first = Count();
    // Whole pieces are counted: with a list width of 16, a source 40 wide gives 2 pieces and its
    // last 8 columns are dropped, while one 10 wide still gives 1.
    const int pieces = std::max(1, source.width() / FWidth);
    for (int i = 0; i < pieces; ++i) {
        if (pieces == 1 && source.width() == FWidth && source.height() == FHeight) {
            // One picture of the list's size (a glyph): it is the piece.
            if (FColorDepth == TColorDepth::cd24Bit)
                MaskAlpha(source);
            FImages->list.push_back(source);
            break;
        }
        // Starting from a transparent piece leaves the area that a smaller source does not cover
        // transparent.
        QImage piece(FWidth, FHeight, QImage::Format_ARGB32);
        piece.fill(Qt::transparent);
        const QImage part = source.copy(i * FWidth, 0, FWidth, FHeight);
        // Both images are ARGB32, four bytes a pixel, so a row can be copied as raw bytes. The
        // smaller width bounds the copy.
        const auto rowBytes = static_cast<size_t>(std::min(FWidth, part.width())) * sizeof(QRgb);
        for (int y = 0; y < std::min(FHeight, part.height()); ++y)
            std::memcpy(piece.scanLine(y), part.constScanLine(y), rowBytes);
        if (FColorDepth == TColorDepth::cd24Bit)
            MaskAlpha(piece);
        FImages->list.push_back(piece);
    }
    // One notice goes out after the last piece, so handlers see the whole strip added.
    Changed();
    return first;
}

int TCustomImageList::Add(TBitmap& image)
{
    return AddPieces(image, nullptr);
}

const QImage* TCustomImageList::Picture(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The pointer leads into the vector, so adding to or removing from the list can leave it
    // dangling.
    return &FImages->list[static_cast<size_t>(index)];
}

int TCustomImageList::AddMasked(TBitmap& image, TColor maskColor)
{
    return AddPieces(image, &maskColor);
}

int TCustomImageList::AddImage(const TCustomImageList& Value, int Index)
{
    const QImage* picture = Value.Picture(Index);
    if (!picture)
        return -1;
    // The piece is a value of its own before push_back can move the vector, so Value may be this
    // same list. MaskAlpha detaches it as it writes, which leaves the other list's picture as it
    // was.
    QImage piece = picture->size() == QSize(FWidth, FHeight)
        ? *picture
        : picture->scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (FColorDepth == TColorDepth::cd24Bit)
        MaskAlpha(piece);
    FImages->list.push_back(piece);
    Changed();
    return Count() - 1;
}

void TCustomImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FImages->list.erase(FImages->list.begin() + index);
    Changed();
}

void TCustomImageList::Clear()
{
    if (FImages->list.empty())
        return;
    FImages->list.clear();
    Changed();
}

void TCustomImageList::SetColorDepth(TColorDepth value)
{
    if (value == FColorDepth)
        return;
    FColorDepth = value;
    // Pictures already cut to an on/off mask have lost their alpha and could not be turned back
    // into 32-bit ones.
    FImages->list.clear();
    Changed();
}

void TCustomImageList::Paint(HDC dc, int x, int y, const QImage& image)
{
    TDCPaintScope scope(dc);
    if (QPainter* p = scope.painter())
        p->drawImage(x, y, image);
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index)
{
    Draw(canvas, x, y, index, true);
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool Enabled)
{
    const QImage* image = Picture(index);
    if (!image)
        return;
    if (Enabled) {
        Paint(canvas.Handle(), x, y, *image);
        return;
    }
    // The highlight has to be painted first: the shadow shape then covers the overlap and leaves
    // the highlight showing as a rim at the lower right.
    Paint(canvas.Handle(), x + 1, y + 1, Shape(*image, SystemRgb(clBtnHighlight)));
    Paint(canvas.Handle(), x, y, Shape(*image, SystemRgb(clBtnShadow)));
}

void TCustomImageList::DrawSaturated(HDC dc, int x, int y, int index)
{
    const QImage* image = Picture(index);
    if (!image)
        return;
    // The conversion may share its data with the stored picture. The non-const scanLine below
    // detaches it, so the list keeps its colours.
    QImage grey = image->convertToFormat(QImage::Format_ARGB32);
    for (int py = 0; py < grey.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(py));
        for (int px = 0; px < grey.width(); ++px) {
            // qGray weighs the channels 11, 16 and 5 out of 32, so pure red (255, 0, 0) becomes
            // 255 * 11 / 32 = 87.
            const int g = qGray(line[px]);
            line[px] = qRgba(g, g, g, qAlpha(line[px]));
        }
    }
    Paint(dc, x, y, grey);
}

std::string TCustomImageList::GetIconBytes(int index) const
{
    const QImage* image = Picture(index);
    if (!image)
        return {};
    // The cache is filled from a const method, which works because constness does not pass through
    // the unique_ptr.
    std::vector<std::string>& icons = FImages->icons;
    // Resizing keeps the icons already made and adds empty strings for the rest. An empty string
    // means not made yet.
    icons.resize(FImages->list.size());
    std::string& icon = icons[static_cast<size_t>(index)];
    if (icon.empty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image->save(&buffer, "PNG");
        icon = bytes.toStdString();
    }
    return icon;
}

bool TCustomImageList::GetBitmap(int index, TBitmap& bitmap)
{
    if (index < 0 || index >= Count())
        return false;
    const QImage& image = FImages->list[static_cast<size_t>(index)];
    // Transparent pixels take a colour the picture does not use, which the bitmap then treats
    // as its transparent colour.
    const QRgb key = qRgb(255, 0, 255);
    QImage flat(image.size(), QImage::Format_RGB32);
    // Pixels with alpha below 128 stay in the key colour; the others are copied as fully opaque,
    // so partial alpha is lost.
    flat.fill(key);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                flat.setPixel(x, y, image.pixel(x, y) | 0xFF000000u);
    bitmap.SetImage(flat);
    bitmap.SetTransparentColor(clFuchsia);
    bitmap.SetTransparent(true);
    return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* link)
{
    // Registering the same link twice would call its handler twice for each change.
    if (!link || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
        return;
    // A link has one sender at a time, so it leaves its former list before joining this one.
    if (link->FSender && link->FSender != this)
        link->FSender->UnRegisterChanges(link);
    link->FSender = this;
    FLinks.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link)
{
    // A link of another list is not found here and keeps its FSender.
    const auto it = std::find(FLinks.begin(), FLinks.end(), link);
    if (it == FLinks.end())
        return;
    (*it)->FSender = nullptr;
    FLinks.erase(it);
}

void TCustomImageList::Changed()
{
    // The icons go before any handler runs: one that asks for GetIconBytes must get the new
    // picture, and after a Delete the old entries would sit at the wrong indexes.
    FImages->icons.clear();
    const std::vector<TChangeLink*> links = FLinks; // a handler may unregister itself
    for (TChangeLink* link : links)
        if (link->OnChange)
            link->OnChange(this);
    if (OnChange)
        OnChange(this);
}

} // namespace plat
