#pragma once
// What the GDI+ handles stand for, for the layer's own files.

#include "platform/canvas/DeviceContext.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

struct GpMatrix {
    QTransform m;
};

struct GpPath {
    std::vector<QPointF> points;
    std::vector<std::uint8_t> types;
    GpFillMode fillMode = GpFillMode::FillModeAlternate;
    bool startNewFigure = true;
    // Set while the path holds exactly one ellipse added as a figure of its own.
    std::optional<QRectF> ellipse;

    // The path as Qt's; a path drawn again unchanged gives the one made last time.
    QPainterPath ToPainterPath() const;
    // Appends a Qt path's figures (moves start figures, cubic curves become bezier points).
    void AppendPainterPath(const QPainterPath& path);

private:
    struct Made {
        std::vector<QPointF> points;
        std::vector<std::uint8_t> types;
        GpFillMode fillMode;
        QPainterPath path;
    };
    mutable std::shared_ptr<const Made> made; // what ToPainterPath made last, for small paths
};

struct GpRegion {
    QPainterPath path; // the area, unless infinite
    bool infinite = false;
    // The area as a path; the infinite region becomes a very large rectangle.
    QPainterPath Area() const;
};

struct GpBrush {
    explicit GpBrush(int t)
        : type(t)
    {
    }
    virtual ~GpBrush() = default;
    virtual std::unique_ptr<GpBrush> Clone() const = 0;
    const int type; // gdip::BrushType*
};

struct GpSolidFill : GpBrush {
    GpSolidFill()
        : GpBrush(gdip::BrushTypeSolidColor)
    {
    }
    std::unique_ptr<GpBrush> Clone() const override { return std::make_unique<GpSolidFill>(*this); }
    ARGB color = 0;
};

struct GpHatch : GpBrush {
    GpHatch()
        : GpBrush(gdip::BrushTypeHatchFill)
    {
    }
    std::unique_ptr<GpBrush> Clone() const override { return std::make_unique<GpHatch>(*this); }
    GpHatchStyle style = GpHatchStyle::HatchStyleHorizontal;
    ARGB foreColor = 0;
    ARGB backColor = 0;
};

struct GpLineGradient : GpBrush {
    GpLineGradient()
        : GpBrush(gdip::BrushTypeLinearGradient)
    {
    }
    std::unique_ptr<GpBrush> Clone() const override { return std::make_unique<GpLineGradient>(*this); }
    QRectF rect;
    ARGB colors[2] = { 0, 0 };
    // Maps the unit gradient (colour changing along x from 0 to 1) into world space.
    QTransform unitToWorld;
    GpWrapMode wrapMode = GpWrapMode::WrapModeTile;
    bool gamma = false;
    std::vector<float> blendFactors, blendPositions; // colour 2 share at each position
    std::vector<ARGB> presetColors;
    std::vector<float> presetPositions;
};

struct GpPathGradient : GpBrush {
    GpPathGradient()
        : GpBrush(gdip::BrushTypePathGradient)
    {
    }
    std::unique_ptr<GpBrush> Clone() const override { return std::make_unique<GpPathGradient>(*this); }
    GpPath path;
    QPainterPath outline;
    // Boundary flattened to a polygon, each vertex with its surround colour position (index of
    // the path point it comes from, fractional between points).
    std::vector<QPointF> boundary;
    std::vector<float> boundaryIndex;
    QPointF center;
    ARGB centerColor = 0xFF000000;
    std::vector<ARGB> surroundColors { 0xFFFFFFFF };
    GpWrapMode wrapMode = GpWrapMode::WrapModeClamp;
    bool gamma = false;
    std::vector<ARGB> presetColors;
    std::vector<float> presetPositions;
    QTransform transform;

    ARGB SurroundAt(float index) const;
};

struct GpImage;

struct GpTexture : GpBrush {
    GpTexture()
        : GpBrush(gdip::BrushTypeTextureFill)
    {
    }
    std::unique_ptr<GpBrush> Clone() const override { return std::make_unique<GpTexture>(*this); }
    QImage image; // the part of the image the brush repeats, attributes applied
    GpWrapMode wrapMode = GpWrapMode::WrapModeTile;
    QTransform transform;
};

struct GpPen {
    std::unique_ptr<GpBrush> brush;
    REAL width = 1;
    GpUnit unit = GpUnit::UnitWorld;
    GpDashStyle dashStyle = GpDashStyle::DashStyleSolid;
    int startCap = gdip::LineCapFlat;
    int endCap = gdip::LineCapFlat;
};

struct GpFontFamily {
    QString name; // the installed family
};

struct GpFont {
    QString family;
    REAL emSize = 0;
    int style = 0;
    GpUnit unit = GpUnit::UnitPoint;
    // The em size in pixels on a 96-dots-per-inch surface.
    double PixelSize() const;
    QFont ToQFont(double pixelSize) const;
};

struct GpStringFormat {
    int flags = 0;
    std::uint16_t language = 0;
    GpStringAlignment align = GpStringAlignment::StringAlignmentNear;
    GpStringAlignment lineAlign = GpStringAlignment::StringAlignmentNear;
    GpStringTrimming trimming = GpStringTrimming::StringTrimmingCharacter;
    int hotkeyPrefix = 0;
};

struct GpImage {
    virtual ~GpImage() = default;
    QImage image; // as decoded or made; indexed images stay indexed
    GUID rawFormat = gdip::ImageFormatMemoryBMP;
    int pixelFormat = gdip::PixelFormat32bppARGB;
    bool bitmap = false;
    // Resolution the picture's file states, in dots per inch (screen resolution when it states none).
    double dpiX = 96, dpiY = 96;
    // An animation keeps its file to decode the frame that is chosen; one frame keeps none. Its
    // reader is kept at the frame shown, so that a later frame is composed on from there.
    QByteArray source;
    std::uint32_t frameCount = 1;
    struct FrameReader;
    std::shared_ptr<FrameReader> frames;
    // A decoded picture keeps its pixels as last drawn: the part drawnPart at the size it covered
    // on the device, premultiplied, made from the pixels of cache key drawnFrom. A picture that is
    // painted on keeps none.
    bool keepsDrawn = false;
    QImage drawn;
    QRectF drawnPart;
    qint64 drawnFrom = 0;
    // A metafile keeps its records and is drawn from them at the size asked. Its image stays null
    // until a call wants the whole picture's pixels (Pixels); a part or a size of its own asked for
    // is played into raster, the last one kept.
    QByteArray metafile;
    QSize natural; // a metafile's size in pixels
    QImage raster; // a metafile's part rasterPart played at raster's size
    QRectF rasterPart;
    // The picture's size: a metafile's natural one, else its pixels'.
    QSize Size() const { return metafile.isEmpty() || natural.isEmpty() ? image.size() : natural; }
    // The pixels as premultiplied ARGB for drawing.
    QImage Drawable() const;
    // The pixels: a metafile's raster copy at its natural size (smaller when that is over the
    // decoded picture budget) made the first time they are asked for and kept.
    QImage& Pixels();
    // Part of a metafile (in its own pixels) played at size, ARGB; made again only for another
    // part or size.
    const QImage& Raster(const QRectF& part, QSize size);
    // Part of the pixels scaled to size, premultiplied: kept, made again only for another part,
    // size or other pixels. Pixels that draw as they are, whole and unscaled, are only shared.
    const QImage& Drawn(const QRectF& part, QSize size);
};

struct GpBitmap : GpImage { };

struct GpImageAttributes {
    struct Adjust {
        bool set = false; // any adjustment in this category
        bool noOp = false;
        bool matrixOn = false;
        GpColorMatrix matrix;
        std::optional<GpColorMatrix> grayMatrix;
        GpColorMatrixFlags matrixFlags = GpColorMatrixFlags::ColorMatrixFlagsDefault;
        std::optional<float> threshold;
        std::optional<float> gamma;
        std::optional<std::pair<ARGB, ARGB>> colorKey;
        std::optional<GpColorChannelFlags> channel;
        std::vector<GpColorMap> remap;
    };
    std::array<Adjust, 5> adjust; // default, bitmap, brush, pen, text
    GpWrapMode wrapMode = GpWrapMode::WrapModeTile;
    ARGB wrapColor = 0;

    // The adjustments that apply to a category: its own, or the default ones when it has none.
    const Adjust& For(GpColorAdjustType type) const;
    // One pixel through the adjustments (non-premultiplied ARGB in and out).
    ARGB Apply(const Adjust& a, ARGB pixel) const;
    // The image through the adjustments of the bitmap category.
    QImage ApplyTo(const QImage& image) const;
};

// Colour helpers.
inline QColor ToQColor(ARGB c)
{
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>(c & 0xFF), static_cast<int>(c >> 24));
}
ARGB LerpArgb(ARGB a, ARGB b, double t, bool gamma);

// Shared by the drawing code.
QPainterPath PathFromRegion(const GpRegion& region);
// Pixel size of an em size given in a unit, on a 96-dots-per-inch surface.
double UnitToPixels(REAL value, GpUnit unit);
bool GdiplusStarted();

} // namespace plat

namespace plat {

struct GpGraphics {
    HDC dc = nullptr;
    HDC ownDC = nullptr; // a surface on an image paints through a context of its own
    GpImage* image = nullptr;
    QTransform world;
    std::optional<QPainterPath> clip; // surface coordinates; none = no clipping
    int smoothing = gdip::SmoothingModeNone;
    int compositing = gdip::CompositingQualityDefault;
    GpTextRenderingHint textHint = GpTextRenderingHint::TextRenderingHintSystemDefault;
    bool busy = false; // between GdipGetDC and GdipReleaseDC

    bool Antialiased() const
    {
        return smoothing == gdip::SmoothingModeAntiAlias || smoothing == gdip::SmoothingModeHighQuality
            || smoothing == gdip::SmoothingModeAntiAlias8x4 || smoothing == gdip::SmoothingModeAntiAlias8x8;
    }
};

// One drawing call on a surface: checks the surface, brackets the painter, applies the
// context's and the surface's clipping, anti-aliasing and the world transform. Pixel centres sit
// on whole coordinates as in GDI+, so anti-aliased drawing is shifted by half a pixel.
class GpPaintScope {
public:
    // light: the call draws without changing the painter's state (see TDCPaintScope).
    explicit GpPaintScope(GpGraphics* graphics, bool halfPixel = true, bool light = false);
    ~GpPaintScope();
    GpPaintScope(const GpPaintScope&) = delete;
    GpPaintScope& operator=(const GpPaintScope&) = delete;

    GpStatus status = GpStatus::Ok;
    QPainter* painter = nullptr; // null: nothing to draw on (status tells whether that is an error)
    GpGraphics* graphics = nullptr;
    bool wholePixelClip = false; // no clip, or only ones that cover whole device pixels
    // True when no clip of the painter takes a pixel of Box (device pixels) away.
    bool ClipCovers(const QRect& Box) const;

private:
    std::optional<TDCPaintScope> FScope;
};

// Fills a shape given in world coordinates with a brush.
void FillShape(QPainter* painter, const QPainterPath& shape, const GpBrush& brush, bool antialias);
// Strokes a path given in world coordinates with a pen (dashes and caps included).
// The scope, when given, tells whether the painter's clip may be passed over.
void StrokePath(QPainter* painter, const QPainterPath& path, const GpPen& pen, bool antialias,
    const GpPaintScope* scope = nullptr);
// The area a pen of the given width covers along a path; pixel is one device pixel in world units.
QPainterPath StrokeOutline(const QPainterPath& path, const GpPen& pen, double width, double pixel);
// Draws a solid pen's stroke from the coverage kept for the same path, pen and device transform
// (taken now when none is kept); false when the painter's state is one it cannot redraw exactly.
bool ReplayStroke(QPainter* painter, const QPainterPath& path, const GpPen& pen, double width, double pixel,
    const GpPaintScope* scope);
// Draws a gradient fill from the pixels kept for the same shape, brush and painter transform and
// hints (taken on the second sighting); false when it has none it may copy, and the fill is the
// painter's. Only fills that leave every pixel they touch opaque are kept.
bool ReplayFill(QPainter* painter, const QPainterPath& shape, const GpBrush& brush, bool antialias,
    const GpPaintScope* scope);
// Bounds of what ReplayFill keeps per thread: entries, pixel bytes, pixels of one fill.
constexpr std::size_t kFillEntries = 48;
constexpr std::size_t kMostFillBytes = std::size_t { 4 } << 20;
constexpr std::size_t kMostFillPixels = std::size_t { 256 } << 10;
// What ReplayFill keeps now on this thread (pixel bytes, fills) and how many fills it copied so far.
std::size_t KeptFillBytes();
std::size_t KeptFillCount();
std::uint64_t CopiedFillCount();
// A scratch image of the given size for the replays' captures on this thread (contents undefined).
QImage& ReplayScratch(QSize size);
// The image the painter's raster engine writes, when a replay would write it the same way (full
// opacity, source-over, a 32-bit image); else null.
QImage* ReplayTarget(QPainter& p);
// Whether the engine's system clip leaves the whole box to be drawn.
bool InsideSystemClip(QPainter& p, const QRect& box);

} // namespace plat
