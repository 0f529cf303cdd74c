/*
 * Paints the ribbon's sample drawings, one surface per sample, and saves them with their labels as
 * two picture sheets.
 */
#include "ui/ribbon/demo/RibbonSamples.h"

#include <gtest/gtest.h>

#include "CanvasSurface.h"
#include "ChildRun.h"
#include "GallerySheet.h"

namespace {

gallery::Items Pictures(const std::vector<TRibbonSample>& samples)
{
    gallery::Items items;
    for (const TRibbonSample& s : samples) {
        testpaint::CanvasSurface surface(s.Width, s.Height);
        s.Paint(surface.canvas);
        // The deep copy is needed because the surface is destroyed at the end of the round.
        items.emplace_back(QString::fromStdString(s.Label), surface.finish().copy());
    }
    return items;
}

} // namespace

TEST(RibbonGallery, PrimitivesAndFaces)
{
    // Without a process of its own the test ends here and saves nothing.
    if (!testenv::InAProcessOfItsOwn())
        return;
    gallery::SaveSheet(Pictures(RibbonPrimitiveSamples()), "ribbon_primitives");
    gallery::SaveSheet(Pictures(RibbonFaceSamples()), "ribbon_faces");
}
