#include "platform/canvas/CanvasClip.h"

#include "platform/canvas/DeviceContext.h"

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

} // namespace plat
