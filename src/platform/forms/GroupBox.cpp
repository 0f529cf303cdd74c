/*
 * Wraps a QGroupBox whose title follows the control's caption, read as UTF-8.
 */
#include "platform/forms/GroupBox.h"

#include <QGroupBox>

namespace plat {

TGroupBox::TGroupBox(TComponent* AOwner)
    : TControl(AOwner, new QGroupBox)
{
}

void TGroupBox::CaptionChanged()
{
    static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(Caption()));
}

} // namespace plat
