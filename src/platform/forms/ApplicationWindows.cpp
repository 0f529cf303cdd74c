// The program's windows as a whole: minimized and restored together, their icons, the hint, and
// one turn of the message loop.

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Icon.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QToolTip>
#include <QWidget>

#include <vector>

namespace plat {

namespace {

std::vector<TForm*> ShownForms()
{
    std::vector<TForm*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            if (auto* form = dynamic_cast<TForm*>(TControl::FromWidget(widget));
                form && form->Widget() == widget)
                forms.push_back(form);
    return forms;
}

} // namespace

void TApplication::HandleMessage()
{
    if (FTerminated)
        return;
    CheckSynchronize();
    // Handles what is pending; with nothing pending, sleeps until something comes and handles it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    CheckSynchronize();
}

void TApplication::Minimize()
{
    // The maximized flag stays, so that Restore brings a maximized form back maximized.
    for (TForm* form : ShownForms())
        form->Widget()->setWindowState(form->Widget()->windowState() | Qt::WindowMinimized);
}

void TApplication::Restore()
{
    for (TForm* form : ShownForms())
        if (form->Widget()->windowState() & Qt::WindowMinimized)
            form->Widget()->setWindowState(form->Widget()->windowState() & ~Qt::WindowMinimized);
}

const TIcon& TApplication::Icon() const
{
    return *FIcon;
}

void TApplication::SetIcon(const TIcon& Value)
{
    FIcon = std::make_unique<TIcon>(Value);
    QApplication::setWindowIcon(FIcon->ToQIcon());
    // A window that once had an icon of its own keeps showing that one unless told.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TForm*>(TControl::FromWidget(widget));
            form && form->Widget() == widget && form->Icon().Empty())
            widget->setWindowIcon(QApplication::windowIcon());
}

const TIcon& TForm::Icon() const
{
    static const TIcon none;
    return FIcon ? *FIcon : none;
}

void TForm::SetIcon(const TIcon& Value)
{
    FIcon = Value.Empty() ? nullptr : std::make_shared<const TIcon>(Value);
    // Without one of its own the window shows the application's (kept in step by its SetIcon).
    Widget()->setWindowIcon(FIcon ? FIcon->ToQIcon() : QApplication::windowIcon());
}

const TIcon& TForm::WindowIcon() const
{
    if (FIcon || !Application)
        return Icon();
    return Application->Icon();
}

void TApplication::CancelHint()
{
    QToolTip::hideText();
}

} // namespace plat
