/*
 * Tests for the modal dialogs: message boxes, the password prompt, and ending an open box from
 * code. A dialog call blocks until it is answered, so a test first arms WhenModalOpens and then
 * makes the call; the armed action inspects the window and closes it from inside the dialog's own
 * event loop. What the action saw is kept in locals and compared after the call has returned.
 */
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace plat;

namespace {

// Runs act on the modal window once it is open (the dialog's own loop is running then).
void WhenModalOpens(const std::function<void(QWidget*)>& act)
{
    // The timer has to be started before the blocking call, and polls every 10 ms until a modal
    // window exists. It is stopped before act runs, so that events processed within act cannot
    // start it a second time. deleteLater is used because the timer is still emitting its signal
    // here.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

QPushButton* ButtonWithText(QWidget* w, const QString& text)
{
    // Compares the full text, including the & that marks the shortcut letter, so "N&o to All" must
    // be asked for in that form. Gives null when no button matches.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(MessageDlg, ShowsTheButtonsInTheirOrderAndAnswersThePressedOne)
{
    QStringList shown;
    QString title;
    WhenModalOpens([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        // Titles and labels are copied now, because the click below ends the box.
        for (QAbstractButton* b : box->buttons())
            shown << b->text();
        ButtonWithText(box, "N&o to All")->click();
    });
    const int answer = MessageDlg("Overwrite?", TMsgDlgType::mtConfirmation,
        { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYesToAll });
    EXPECT_EQ(answer, mrNoToAll);
    EXPECT_EQ(title, "Confirm");
    EXPECT_EQ(shown, (QStringList { "&Yes", "&No", "N&o to All", "Yes to &All" }));
}

TEST(MessageDlg, ClosingTheBoxCountsAsItsCancelNoOrAbort)
{
    // Escape stands for closing the box. The answer is Cancel where that button exists, otherwise
    // No, otherwise Abort; in the first row No is taken although No to All is offered too.
    const struct {
        std::vector<TMsgDlgBtn> buttons;
        int answer;
    } cases[]
        = { { { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYesToAll }, mrNo },
              { { TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore }, mrAbort },
              { { TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel }, mrCancel } };
    for (const auto& c : cases) {
        WhenModalOpens([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(MessageDlg("q", TMsgDlgType::mtConfirmation, c.buttons), c.answer);
    }
}

TEST(MessageDlg, OffTheGuiThreadNothingIsShown)
{
    // The starting values differ from the expected ones, so a call that left them untouched would
    // be noticed.
    int answer = -1;
    bool entered = true;
    std::string value = "kept";
    std::thread worker([&] {
        answer = MessageDlg("x", TMsgDlgType::mtConfirmation, { TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbIgnore });
        entered = PasswordInputDialog("c", "p", value);
    });
    // Joining first makes it valid to read what the worker wrote.
    worker.join();
    EXPECT_EQ(answer, mrNone);
    EXPECT_FALSE(entered);
    EXPECT_EQ(value, "kept");
}

TEST(PasswordInputDialog, LaidOutInDialogUnitsWithAMaskedPrefilledEdit)
{
    std::string value = "old";
    WhenModalOpens([](QWidget* w) {
        // Sizes are in dialog units: a quarter of the average letter width across and an eighth of
        // the font height down. With ux 6 and uy 13 the window is 180 * 6 / 4 = 270 wide and 63 *
        // 13 / 8 = 102 high. Multiplying before dividing matters, as the integer division drops
        // the remainder.
        const QFontMetrics m(w->font());
        const int ux = m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
        const int uy = m.height();
        EXPECT_EQ(w->windowTitle(), "Password for \"a.txt\"");
        EXPECT_EQ(w->size(), QSize(180 * ux / 4, 63 * uy / 8));
        auto* label = w->findChild<QLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), "Enter password: ");
        EXPECT_EQ(label->pos(), QPoint(8 * ux / 4, 8 * uy / 8));
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->geometry().topLeft(), QPoint(8 * ux / 4, 19 * uy / 8));
        EXPECT_EQ(edit->width(), 164 * ux / 4);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 255);
        EXPECT_EQ(edit->text(), "old");
        // The old value comes preselected, so typing replaces it.
        EXPECT_EQ(edit->selectedText(), "old");
        QPushButton* ok = ButtonWithText(w, "OK");
        QPushButton* cancel = ButtonWithText(w, "Cancel");
        ASSERT_TRUE(ok && cancel);
        EXPECT_TRUE(ok->isDefault());
        // OK spans units 38 to 88 and Cancel 92 to 142 of 180, which leaves 38 free on both sides.
        EXPECT_EQ(ok->geometry(), QRect(38 * ux / 4, 41 * uy / 8, 50 * ux / 4, 14 * uy / 8));
        EXPECT_EQ(cancel->geometry(), QRect(92 * ux / 4, 41 * uy / 8, 50 * ux / 4, 14 * uy / 8));
        edit->setText("secret");
        ok->click();
    });
    EXPECT_TRUE(PasswordInputDialog("Password for \"a.txt\"", "Enter password: ", value));
    EXPECT_EQ(value, "secret");
}

TEST(PasswordInputDialog, CancelLeavesTheValue)
{
    std::string value = "old";
    WhenModalOpens([](QWidget* w) {
        // The edit is changed before Escape, to show that typed text reaches the caller's string
        // just when the dialog is accepted.
        w->findChild<QLineEdit*>()->setText("typed");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(PasswordInputDialog("c", "p", value));
    EXPECT_EQ(value, "old");
}

// A question whose second button is the default one, ended by the program while it is open: the
// ended answer is what the call answers, whatever the box would have.
TEST(MessageBox, SecondDefaultButtonAndAnEndWhileOpen)
{
    // Each case ends the open box in its own way; both must answer IDNO, the second because
    // closing a Yes/No box counts as No.
    struct Case {
        const char* name;
        std::function<void()> end;
        int answer;
    } cases[] = {
        { "ended by its text", [] { EXPECT_TRUE(EndMessageBox("Stop now?", IDNO)); }, IDNO },
        { "ended as its close would", [] { EndOpenMessageBoxes(); }, IDNO },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString defaultText;
        bool endedSeen = false;
        WhenModalOpens([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            // A box is ended by its exact text. A call for another question reports false and
            // leaves this one open and not marked as ended.
            EXPECT_FALSE(EndMessageBox("Another question", IDYES));
            EXPECT_FALSE(MessageBoxEnded());
            c.end();
            // Read inside the callback, while the MessageBox call has not yet returned.
            endedSeen = MessageBoxEnded();
        });
        EXPECT_EQ(MessageBox("Stop now?", "Tessaly", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), c.answer);
        EXPECT_EQ(defaultText, "&No");
        EXPECT_TRUE(endedSeen);
        EXPECT_FALSE(EndMessageBox("Stop now?", IDNO)) << "no box is open any more";
    }
}

// A handler standing in for the box sees the end and its answer is not used.
TEST(MessageBox, AHandlerLearnsOfTheEnd)
{
    bool ended = false;
    // The setter hands back the previous handler, which is restored at the end so that later tests
    // get their usual boxes.
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const std::string&, const std::string&, int) {
        // The zero timer fires from the processEvents loop below, so the end arrives while the
        // handler is still running.
        QTimer::singleShot(0, [] { EndMessageBox("Stop now?", IDNO); });
        // The bound on the passes lets the test fail instead of hanging if the end never arrives.
        for (int i = 0; i < 1000 && !MessageBoxEnded(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ended = MessageBoxEnded();
        // The opposite of the expected answer on purpose: the call must give the IDNO of the end,
        // not this value.
        return IDYES;
    });
    EXPECT_EQ(MessageBox("Stop now?", "Tessaly", MB_YESNO), IDNO);
    EXPECT_TRUE(ended);
    SetMessageBoxHandler(old);
}
