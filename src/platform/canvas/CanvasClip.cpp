#include "platform/canvas/CanvasClip.h"

#include "platform/canvas/DeviceContext.h"

#include <QPaintEngine>

namespace plat {

struct TCanvasClip::TSaved {
    std::optional<QRegion> clip;
};

TCanvasClip::TCanvasClip(TCanvas& canvas, const TRect& rect)
    : FDC(canvas.Handle())
{
    if (!FDC)
        return;
    FSaved = std::make_unique<TSaved>(TSaved { FDC->state.clip });
    IntersectClipRect(FDC, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

TCanvasClip::~TCanvasClip()
{
    if (FDC && FSaved)
        FDC->state.clip = FSaved->clip;
}

namespace {

// The image the painter's engine writes into and where the painter's origin falls on it, when
// one logical pixel is one pixel of that image; formats a source copy writes back unchanged.
QImage* ReadableSurface(QPainter& painter, QPoint& offset)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (!WholePixelShift(t))
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

} // namespace

struct TCanvasKeptPixels::TSaved {
    std::optional<QRegion> clip; // the clipping before, when the pixels were cut out of it
    bool readBack = false;
    std::vector<std::pair<QPoint, QImage>> pixels; // logical place, its pixel as read
};

TCanvasKeptPixels::TCanvasKeptPixels(TCanvas& canvas, const std::vector<TPoint>& pixels)
    : FDC(canvas.Handle())
{
    if (!FDC || pixels.empty())
        return;
    FSaved = std::make_unique<TSaved>();
    {
        TDCPaintScope scope(FDC);
        QPoint offset;
        QImage* surface = scope ? ReadableSurface(*scope.painter(), offset) : nullptr;
        if (surface) {
            const QRect bounds = surface->rect();
            for (const TPoint& p : pixels) {
                // The offset already holds the context's origins; the painter outside a drawing
                // call does not.
                const QPoint at = QPoint(p.X, p.Y) + offset;
                if (bounds.contains(at)) // outside the surface nothing is drawn over it either
                    FSaved->pixels.emplace_back(
                        FDC->LogicalToDevice(p.X, p.Y), surface->copy(QRect(at, QSize(1, 1))));
            }
            FSaved->readBack = true;
            return;
        }
    }
    FSaved->clip = FDC->state.clip;
    for (const TPoint& p : pixels)
        ExcludeClipRect(FDC, p.X, p.Y, p.X + 1, p.Y + 1);
}

TCanvasKeptPixels::~TCanvasKeptPixels()
{
    if (!FDC || !FSaved || !IsLiveDC(FDC))
        return;
    if (!FSaved->readBack) {
        FDC->state.clip = FSaved->clip;
        return;
    }
    QPainter* painter = FDC->Painter();
    if (!painter || FSaved->pixels.empty())
        return;
    painter->save();
    painter->setClipping(false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto& [at, pixel] : FSaved->pixels)
        painter->drawImage(at, pixel);
    painter->restore();
}

bool TCanvasKeptPixels::ReadBack() const
{
    return FSaved && FSaved->readBack;
}

} // namespace plat
