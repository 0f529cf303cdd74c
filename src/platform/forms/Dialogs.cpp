#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <mutex>
#include <vector>

namespace plat {

namespace {

std::mutex gHandlerLock;
TMessageBoxHandler gMessageBoxHandler;
TInputQueryHandler gInputQueryHandler;

int showBox(const std::string& text, const std::string& caption, int flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text));
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Choice> choices;
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        choices = { { QMessageBox::Ok, IDOK }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    case MB_ABORTRETRYIGNORE:
        choices = { { QMessageBox::Abort, IDABORT }, { QMessageBox::Retry, IDRETRY },
            { QMessageBox::Ignore, IDIGNORE } };
        break;
    case MB_YESNOCANCEL:
        choices
            = { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    case MB_YESNO:
        choices = { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO } };
        break;
    case MB_RETRYCANCEL:
        choices = { { QMessageBox::Retry, IDRETRY }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    default:
        choices = { { QMessageBox::Ok, IDOK } };
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    const int answer = box.exec();
    for (const Choice& c : choices)
        if (answer == c.button)
            return c.id;
    return (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

} // namespace

int MessageBox(const std::string& text, const std::string& caption, int flags)
{
    TMessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gMessageBoxHandler;
    }
    if (handler)
        return handler(text, caption, flags);
    return showBox(text, caption, flags);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerLock);
    std::swap(gMessageBoxHandler, handler);
    return handler;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool password)
{
    TInputQueryHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gInputQueryHandler;
    }
    if (handler)
        return handler(caption, prompt, value);
    bool ok = false;
    QString answer
        = QInputDialog::getText(nullptr, QString::fromStdString(caption), QString::fromStdString(prompt),
            password ? QLineEdit::Password : QLineEdit::Normal, QString::fromStdString(value), &ok);
    if (ok)
        value = answer.toStdString();
    return ok;
}

TInputQueryHandler SetInputQueryHandler(TInputQueryHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerLock);
    std::swap(gInputQueryHandler, handler);
    return handler;
}

bool MaskOpenInputBox(char passwordChar, const std::string& cancelCaption)
{
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box)
        return false;
    if (auto* edit = box->findChild<QLineEdit*>()) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(
            QStringLiteral("lineedit-password-character: %1").arg(static_cast<int>(passwordChar)));
    }
    if (auto* buttons = box->findChild<QDialogButtonBox*>())
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(QString::fromStdString(cancelCaption));
    return true;
}

} // namespace plat
