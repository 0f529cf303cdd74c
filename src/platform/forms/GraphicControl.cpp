/*
 * Leaves the tab order at construction, in step with CanFocus refusing.
 */
#include "platform/forms/GraphicControl.h"

namespace plat {

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    SetTabStop(false);
}

} // namespace plat
