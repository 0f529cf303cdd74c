// The login form as laid out, shown modally through the GUI side's dialogs, and Base64.

#include "netupdate/NuFormDialogs.h"
#include "netupdate/NuLogin.h"

#include "platform/classes/Thread.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The numbers pin the designed layout in client coordinates, so a changed position, caption or
// button role shows up here.
TEST(LoginForm, LaidOutAsDesigned)
{
    TKelLoginForm form(nullptr);
    EXPECT_EQ(form.ClientWidth(), 320);
    EXPECT_EQ(form.ClientHeight(), 189);
    EXPECT_EQ(form.Position, plat::TPosition::poScreenCenter);
    EXPECT_FALSE(form.BorderIcons().biMinimize);
    EXPECT_FALSE(form.BorderIcons().biMaximize);
    struct Place {
        plat::TControl* control;
        int left, top, width;
    };
    // A width of -1 marks a label whose width is not checked; the test below skips it.
    for (const Place& p : { Place { form.Image1, 0, 0, 320 }, Place { form.Label1, 16, 80, -1 },
             Place { form.Edit1, 104, 80, 193 }, Place { form.Label2, 16, 112, -1 },
             Place { form.Edit2, 104, 112, 193 }, Place { form.Button1, 144, 152, 75 },
             Place { form.Button2, 224, 152, 75 } }) {
        SCOPED_TRACE(p.control->Caption());
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        if (p.width > 0) {
            EXPECT_EQ(p.control->Width(), p.width);
        }
    }
    EXPECT_EQ(form.Image1->PictureWidth(), 320);
    EXPECT_EQ(form.Image1->PictureHeight(), 60);
    EXPECT_EQ(form.Label1->Caption(), "&User name: ");
    EXPECT_EQ(form.Label2->Caption(), "&Password:");
    EXPECT_EQ(form.Button1->Caption(), "OK");
    EXPECT_TRUE(form.Button1->Default());
    EXPECT_EQ(form.Button1->ModalResult, plat::mrOk);
    EXPECT_EQ(form.Button2->Caption(), "Cancel");
    EXPECT_TRUE(form.Button2->Cancel());
    EXPECT_EQ(form.Button2->ModalResult, plat::mrCancel);
    // The echo mode is read from the Qt widget behind the control, since that is what hides the
    // typed password.
    EXPECT_EQ(static_cast<QLineEdit*>(form.Edit2->Widget())->echoMode(), QLineEdit::Password);
}

TEST(LoginForm, OkGivesTheTypedValuesCancelKeepsTheOldOnes)
{
    TNuFormDialogs dialogs;
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        std::string user = "old user";
        std::string password = "old password";
        bool ranInside = false;
        // Queued before the dialog opens, because ShowLoginDialog does not return until it is
        // closed. The call runs inside the modal loop, while the locals it captures by reference
        // are still alive.
        plat::TThread::Queue([&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal->windowTitle().toStdString(), "Connect to updates.example");
            const auto edits = modal->findChildren<QLineEdit*>();
            ASSERT_EQ(edits.size(), 2);
            // The fields start empty although user and password hold old values, so the dialog
            // does not show a stored password.
            EXPECT_TRUE(edits[0]->text().isEmpty() && edits[1]->text().isEmpty());
            QTest::keyClicks(edits[0], "upd");
            // The colon in the password must survive: it is also the separator in "user:password".
            QTest::keyClicks(edits[1], "s3cr:et");
            if (std::getenv("TESSALY_SCREENSHOT_DIR"))
                modal->grab().save(QString::fromStdString(
                    std::string(std::getenv("TESSALY_SCREENSHOT_DIR")) + "/login_form.png"));
            // Set before the key that closes the dialog, so the check after the call proves that
            // these steps ran.
            ranInside = true;
            // Return reaches the default button and Escape the cancel button, so the buttons'
            // roles are tested along with the values.
            QTest::keyClick(edits[1], ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_EQ(dialogs.ShowLoginDialog("Connect to updates.example", user, password), ok);
        EXPECT_TRUE(ranInside);
        // On cancel both strings keep what the caller passed in, including when something was
        // typed.
        EXPECT_EQ(user, ok ? "upd" : "old user");
        EXPECT_EQ(password, ok ? "s3cr:et" : "old password");
    }
}

TEST(Base64, TheStandardAlphabetWithFiller)
{
    // One, two and three bytes cover both filler lengths and none. The last case has an explicit
    // length because the zero byte would otherwise end the string. Its bits split into 63, 48, 3
    // and 62, which gives "/wD+" and so both non-alphanumeric characters.
    const std::pair<std::string, std::string> cases[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "upd:s3cr:et", "dXBkOnMzY3I6ZXQ=" },
        { std::string("\xff\x00\xfe", 3), "/wD+" },
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(Base64Encode(text), encoded);
}

} // namespace
