/*
 * Shows message, input and password boxes with Qt and lets an installed handler answer in place of
 * a window. MessageBox, InputQuery, MessageDlg and PasswordInputDialog each copy their handler
 * under gHandlerLock and call the copy once the lock is released. Without a handler a dialog is
 * built, framed by FrameAsDialog and run with exec, and its result becomes the answer. MessageBox
 * also keeps its box in gOpenBoxes while it waits, so code that runs meanwhile in the nested event
 * loop can end the box with an answer of its own.
 */
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <vector>

namespace plat {

namespace {

// Measures the title in the dialog's own font made bold and adds the frame's room: a title 200
// pixels wide asks for 312.
int DialogWidthForTitle(const QWidget& dialog)
{
    // Frames draw their title in a bold face beside an icon and up to three buttons.
    constexpr int kFrameRoom = 112;
    QFont bold = dialog.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + kFrameRoom;
}

// A dialog asks the window manager for its title and a close button only, and is as wide as its
// whole title needs.
void FrameAsDialog(QDialog& dialog)
{
    // setWindowFlags replaces the whole set, so the fixed-size hint has to be read first and put
    // back. It also hides a visible window, which is why the framing is done before exec.
    const Qt::WindowFlags keep = dialog.windowFlags() & Qt::MSWindowsFixedSizeDialogHint;
    dialog.setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | keep);
    const int width = DialogWidthForTitle(dialog);
    dialog.minimumSizeHint(); // an input dialog makes its layout only when asked for its size
    // A dialog with a layout sizes itself to its contents: a spacer as wide as the title keeps its
    // width; one placed by hand is widened.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addItem(
            new QSpacerItem(width, 0, QSizePolicy::Minimum), grid->rowCount(), 0, 1, grid->columnCount());
    else if (QLayout* layout = dialog.layout())
        layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum));
    else
        dialog.setFixedWidth(std::max(dialog.width(), width));
}

// Guards the handler variables, including gMessageDlgHandler further down, but not gOpenBoxes.
std::mutex gHandlerLock;
TMessageBoxHandler gMessageBoxHandler;
TInputQueryHandler gInputQueryHandler;

// A box MessageBox shows now, innermost last; only the GUI thread shows boxes.
struct OpenBox {
    // The text is the key by which EndMessageBox finds the box.
    std::string text;
    int flags = 0;
    QMessageBox* shown = nullptr; // none while a handler answers for it
    // 0 means still open; another value is the answer that MessageBox returns instead of the box's
    // or handler's own.
    int endedWith = 0;
};
// Points at locals of the MessageBox calls now running, so an entry has to leave the list before
// its call returns.
std::vector<OpenBox*> gOpenBoxes;

// Low four bits of flags select the button set. A yes/no box has no Cancel to answer with, hence
// IDNO.
int closeAnswer(int flags)
{
    switch (flags & 0x0F) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

// Records the answer before closing, and the first answer stays: a box already ended ignores later
// calls.
void endBox(OpenBox& box, int answer)
{
    if (box.endedWith)
        return;
    box.endedWith = answer;
    // done(0) makes exec in showBox return 0, which matches no choice, and MessageBox then takes
    // endedWith. While a handler answers there is no window to close, and the handler learns of
    // the end from MessageBoxEnded.
    if (box.shown)
        box.shown->done(0);
}

// Builds the box from the flags, runs it and maps the pressed Qt button back to its id. The open
// entry points at the window only while exec runs, because the window is a local here.
int showBox(OpenBox& open, const std::string& text, const std::string& caption, int flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The icon is a number in bits 4 to 7, not a set of separate flags: MB_ICONWARNING (0x30) has
    // the bits of both MB_ICONERROR and MB_ICONQUESTION, so testing single bits would confuse
    // them.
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
    // Pairs each Qt button with the id to answer. The order matters, since MB_DEFBUTTON2 picks the
    // second entry.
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
    // With flags 0x104 the low bits (4) give Yes and No, and bit 0x100 makes No the default. A box
    // with OK alone keeps its only button.
    if ((flags & MB_DEFBUTTON2) && choices.size() > 1)
        box.setDefaultButton(choices[1].button);
    FrameAsDialog(box);
    open.shown = &box;
    const int answer = box.exec();
    open.shown = nullptr;
    for (const Choice& c : choices)
        if (answer == c.button)
            return c.id;
    // Reached when exec returned no listed button, as after endBox called done(0).
    return (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

} // namespace

// Registers the call in gOpenBoxes whether a window or a handler answers, so that EndMessageBox
// works in both cases. An answer given by endBox wins over the one returned here.
int MessageBox(const std::string& text, const std::string& caption, int flags)
{
    TMessageBoxHandler handler;
    {
        // Only the copy is made under the lock. The mutex is not recursive, so a handler that
        // opens another box or installs a new handler would deadlock if it were called with the
        // lock held.
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gMessageBoxHandler;
    }
    OpenBox open { text, flags };
    const bool gui
        = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    // Calls from other threads stay out of the list, which has no lock.
    if (gui)
        gOpenBoxes.push_back(&open);
    const int answer = handler ? handler(text, caption, flags) : showBox(open, text, caption, flags);
    if (gui)
        gOpenBoxes.erase(std::find(gOpenBoxes.begin(), gOpenBoxes.end(), &open));
    return open.endedWith ? open.endedWith : answer;
}

// Searches from the innermost box outwards, so of two open boxes with the same text the newer one
// ends first; a second call then skips it and reaches the older.
bool EndMessageBox(const std::string& text, int answer)
{
    for (auto it = gOpenBoxes.rbegin(); it != gOpenBoxes.rend(); ++it) {
        if ((*it)->text == text && !(*it)->endedWith) {
            endBox(**it, answer);
            return true;
        }
    }
    return false;
}

// Boxes already ended keep their answer. Nested calls return from the inside out, each removing
// its own entry, so nothing is erased here.
void EndOpenMessageBoxes()
{
    for (auto it = gOpenBoxes.rbegin(); it != gOpenBoxes.rend(); ++it)
        endBox(**it, closeAnswer((*it)->flags));
}

// False when no box is open, so a handler may also ask when its call was not registered.
bool MessageBoxEnded()
{
    return !gOpenBoxes.empty() && gOpenBoxes.back()->endedWith != 0;
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerLock);
    // After the swap the parameter holds the previous handler, which the caller can install again
    // later.
    std::swap(gMessageBoxHandler, handler);
    return handler;
}

// On OK value receives the text; on cancel it keeps what it had. The password flag only affects
// the real dialog, as handlers are not told of it.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool password)
{
    TInputQueryHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gInputQueryHandler;
    }
    if (handler)
        return handler(caption, prompt, value);
    QInputDialog box;
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(QString::fromStdString(value));
    FrameAsDialog(box);
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue().toStdString();
    return true;
}

TInputQueryHandler SetInputQueryHandler(TInputQueryHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerLock);
    std::swap(gInputQueryHandler, handler);
    return handler;
}

// Meant to be called while the input dialog is running its own event loop, for instance from a
// timer. It changes the live child widgets, and text already typed is hidden as well.
bool MaskOpenInputBox(char passwordChar, const std::string& cancelCaption)
{
    // The cast gives null both when no modal window is active and when the active one is another
    // kind of dialog.
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box)
        return false;
    if (auto* edit = box->findChild<QLineEdit*>()) {
        edit->setEchoMode(QLineEdit::Password);
        // The style sheet takes the mask as a character code, so '*' is passed as 42.
        edit->setStyleSheet(
            QStringLiteral("lineedit-password-character: %1").arg(static_cast<int>(passwordChar)));
    }
    if (auto* buttons = box->findChild<QDialogButtonBox*>())
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(QString::fromStdString(cancelCaption));
    return true;
}

} // namespace plat

namespace plat {

namespace {

TMessageDlgHandler gMessageDlgHandler;

// Also false while no application object exists, when no widget could be created.
bool OnGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct DlgButton {
    TMsgDlgBtn button;
    const char* caption;
    int result;
};

// Looked up by the button value, so the order of rows is free. Results differ from the enum's
// positions: mbYes is 0 but answers mrYes, 6. A button without a row would not be shown.
const DlgButton kDlgButtons[] = {
    { TMsgDlgBtn::mbYes, "&Yes", mrYes },
    { TMsgDlgBtn::mbNo, "&No", mrNo },
    { TMsgDlgBtn::mbOK, "OK", mrOk },
    { TMsgDlgBtn::mbCancel, "Cancel", mrCancel },
    { TMsgDlgBtn::mbAbort, "&Abort", mrAbort },
    { TMsgDlgBtn::mbRetry, "&Retry", mrRetry },
    { TMsgDlgBtn::mbIgnore, "&Ignore", mrIgnore },
    { TMsgDlgBtn::mbAll, "&All", mrAll },
    { TMsgDlgBtn::mbNoToAll, "N&o to All", mrNoToAll },
    { TMsgDlgBtn::mbYesToAll, "Yes to &All", mrYesToAll },
};

int ShowMessageDlg(const std::string& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons)
{
    // Both arrays are indexed by the value of TMsgDlgType and must keep its order: mtError is 1
    // and gives "Error" with the Critical icon.
    static const char* const captions[] = { "Warning", "Error", "Information", "Confirm", "" };
    static const QMessageBox::Icon icons[] = { QMessageBox::Warning, QMessageBox::Critical,
        QMessageBox::Information, QMessageBox::Question, QMessageBox::NoIcon };
    const int kind = static_cast<int>(type);
    QMessageBox box(icons[kind], QString::fromUtf8(captions[kind]), QString::fromStdString(msg));
    // Remembers which result belongs to which created button, since buttons with custom captions
    // have no standard id to read back. The box owns the buttons.
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (TMsgDlgBtn b : buttons)
        for (const DlgButton& d : kDlgButtons)
            if (d.button == b)
                // One role for all keeps the buttons in the order given.
                made.emplace_back(
                    box.addButton(QString::fromUtf8(d.caption), QMessageBox::ActionRole), d.result);
    // Closing the box (or Escape) counts as its Cancel, No or Abort button, the first there is.
    for (int closing : { mrCancel, mrNo, mrAbort })
        for (const auto& [button, result] : made)
            if (result == closing && !box.escapeButton())
                box.setEscapeButton(button);
    FrameAsDialog(box);
    box.exec();
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return mrNone;
}

} // namespace

// The handler is asked on whatever thread calls; only the real dialog is limited to the GUI
// thread.
int MessageDlg(const std::string& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons)
{
    TMessageDlgHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gMessageDlgHandler;
    }
    if (handler)
        return handler(msg, type, buttons);
    return OnGuiThread() ? ShowMessageDlg(msg, type, buttons) : mrNone;
}

TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerLock);
    std::swap(gMessageDlgHandler, handler);
    return handler;
}

bool PasswordInputDialog(const std::string& caption, const std::string& prompt, std::string& value)
{
    TInputQueryHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerLock);
        handler = gInputQueryHandler;
    }
    if (handler)
        return handler(caption, prompt, value);
    if (!OnGuiThread())
        return false;
    QDialog dialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(QString::fromStdString(caption));
    // Dialog units: the font's average letter width (over A-Z and a-z) and its height.
    const QFontMetrics metrics(dialog.font());
    // Multiplying before dividing keeps the fractions: with unitX 7, x(50) is 350 / 4 = 87,
    // whereas 50 / 4 * 7 would give 84.
    const int unitX
        = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        / 52;
    const int unitY = metrics.height();
    auto x = [unitX](int v) { return v * unitX / 4; };
    auto y = [unitY](int v) { return v * unitY / 8; };
    // The children are placed by hand without a layout, so FrameAsDialog widens this window if the
    // title needs it, and the extra room appears on the right.
    dialog.setFixedSize(x(180), y(63));
    auto* label = new QLabel(QString::fromStdString(prompt), &dialog);
    label->move(x(8), y(8));
    label->adjustSize();
    auto* edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Set before the text, so a longer value is cut to 255 characters when it is filled in.
    edit->setMaxLength(255);
    edit->setText(QString::fromStdString(value));
    edit->selectAll();
    edit->setGeometry(label->x(), y(19), x(164), edit->sizeHint().height());
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(x(38), y(41), x(50), y(14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setGeometry(x(92), y(41), x(50), y(14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject); // Escape rejects too
    FrameAsDialog(dialog);
    // Centring comes after FrameAsDialog, which may have changed the width used here.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->text().toStdString();
    return true;
}

} // namespace plat
