// The pager's part in its form's window handling: the edges it leaves to the form's frame.
#include "ui/ribbon/RibbonPager.h"

int TZuzAdirAdoPager::HitTest(int X, int Y) const
{
    const int inherited = plat::TCustomControl::HitTest(X, Y);
    if (ComponentState().csDesigning)
        return inherited;
    if (Y < 3 || X < 3 || X > Width() - 6)
        return plat::HTTRANSPARENT;
    return inherited;
}
