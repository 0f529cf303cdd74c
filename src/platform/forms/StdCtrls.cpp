#include "platform/forms/StdCtrls.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

namespace plat {

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner, new QCheckBox)
{
    auto* box = static_cast<QCheckBox*>(Widget());
    QObject::connect(box, &QCheckBox::clicked, [this](bool checked) {
        FChecked = checked;
        Click();
    });
}

void TCheckBox::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    {
        QSignalBlocker block(Widget());
        static_cast<QCheckBox*>(Widget())->setChecked(value);
    }
    Click();
}

void TCheckBox::CaptionChanged()
{
    static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(Caption()));
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new QLabel) {}

void TLabel::CaptionChanged()
{
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Caption()));
}

} // namespace plat
