/*
 * Asks the control's own Qt widget, so its effective direction counts.
 */
#include "platform/forms/LayoutDirection.h"

#include "platform/forms/Control.h"

#include <QWidget>

namespace plat {

bool MirroredLayout(const TControl& Control)
{
    return Control.Widget()->isRightToLeft();
}

} // namespace plat
