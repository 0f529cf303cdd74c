/*
 * Keeps the toolbar scale and the pixels per inch in two independent globals: setting one does not
 * recompute the other, so keeping them in step takes both setters.
 */
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Font.h"

namespace {

float gDPIScale = 1.0f;
int gPixelsPerInch = 96;

} // namespace

float RibbonDPIScale()
{
    return gDPIScale;
}
void SetRibbonDPIScale(float Value)
{
    gDPIScale = Value;
}
int ToolBarPixelsPerInch()
{
    return gPixelsPerInch;
}
void SetToolBarPixelsPerInch(int Value)
{
    gPixelsPerInch = Value;
}

void ApplySystemFont(plat::TFont& Font, bool UseSegoe)
{
    Font.SetName(UseSegoe ? "Segoe UI" : "Tahoma");
    Font.SetSize(UseSegoe ? 9 : 8);
}
