/*
 * Keeps a picture's transparency flag and reports a real change through OnChange.
 */
#include "platform/canvas/Graphic.h"

namespace plat {

void TGraphic::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    Changed();
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace plat
