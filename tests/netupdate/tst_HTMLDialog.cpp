// The HTML page dialog against a local HTTP peer: the page shows, its script does not run, nothing
// it refers to is fetched, links open through the shell for http and https only, and a page that
// cannot be fetched shows one line of error in the same dialog.

#include "netupdate/NuFormDialogs.h"
#include "netupdate/NuTextDialogs.h"

#include "NuNetPeers.h"
#include "NuTestSupport.h"
#include "TestEnv.h"

#include "platform/canvas/ShellOpen.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/RichEdit.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace nutest;

namespace {

// Drives the dialog made by BuildHTMLForm and checks it from three sides: the text its view holds,
// the requests the local peer has logged, and the targets handed to the shell. The fixture serves
// this page from a temporary folder and swaps the shell handler for one that records, so a click
// launches nothing. The page holds one sample of each thing to be told apart: a script, an image,
// and links that are absolute, mailto, relative and file.
const char* kPage
    = "<html><head><title>Notes</title><script>document.write('SCRIPTRAN');</script></head>"
      "<body><p>Release notes</p><img src=\"/files/pic.png\">"
      "<p><a href=\"https://example.com/more\">WEBLINK</a> <a href=\"mailto:me@example.com\">MAILLINK</a> "
      "<a href=\"other.html\">RELLINK</a> <a href=\"file:///etc/passwd\">FILELINK</a></p></body></html>";

class HTMLDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::writeFile(root.file("page.html"), kPage);
        // The picture exists on the peer, so a view that tried to load it would add a second
        // request to the log.
        testenv::writeFile(root.file("pic.png"), "not really a picture");
        peer = std::make_unique<Peer>("http", std::vector<std::string> { "--root", root.path() });
        ASSERT_TRUE(peer->started());
        // The handler captures this fixture, so TearDown has to put the old one back before the
        // fixture goes away.
        oldShell = plat::SetShellOpenHandler([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override { plat::SetShellOpenHandler(oldShell); }
    std::string PageUrl() const { return peer->base("http") + "/files/page.html"; }

    NoProxyEnvironment noProxy;
    testenv::TempDir root;
    // Declared after root and so destroyed before it: the peer goes before the folder it serves.
    std::unique_ptr<Peer> peer;
    plat::TShellOpenHandler oldShell;
    std::vector<std::string> opened;
};

// Gives null when the form has no component of that name or it is of another type.
plat::THtmlView* ViewOf(plat::TForm& form)
{
    return dynamic_cast<plat::THtmlView*>(form.FindComponent(kNuPageView));
}

// Clicks the link whose text is given, where it shows.
void ClickLink(plat::THtmlView* view, const QString& text)
{
    auto* browser = static_cast<QTextBrowser*>(view->Widget());
    const QTextCursor found = browser->document()->find(text);
    // A failed ASSERT leaves only this function; the calling test goes on with its next link.
    ASSERT_FALSE(found.isNull());
    QTextCursor at(browser->document());
    // One character in, between the W and the E of WEBLINK, so that the click lands inside the
    // link and not on its edge. cursorRect answers in viewport coordinates, which is why the click
    // goes to the viewport.
    at.setPosition(found.selectionStart() + 1);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(at).center());
}

} // namespace

TEST_F(HTMLDialogTest, ShowsThePageWithoutScriptsOrFetchingAnythingElse)
{
    auto form = BuildHTMLForm(nullptr, PageUrl());
    form->Show();
    QApplication::processEvents();
    plat::THtmlView* view = ViewOf(*form);
    ASSERT_NE(view, nullptr);
    const std::string text = view->Text();
    EXPECT_NE(text.find("Release notes"), std::string::npos);
    EXPECT_NE(text.find("WEBLINK"), std::string::npos);
    EXPECT_EQ(text.find("SCRIPTRAN"), std::string::npos);
    // Saves a picture of the dialog only when the variable is set; the checks do not depend on it.
    if (const char* dir = std::getenv("TESSALY_SCREENSHOT_DIR"))
        form->Widget()->grab().save(QString::fromStdString(std::string(dir) + "/htmldialog.png"));
    const auto requests = peer->requests();
    // Must stop the test on a mismatch, since the next line indexes the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/files/page.html");
}

TEST_F(HTMLDialogTest, LinksOpenThroughTheShellForWebAddressesOnly)
{
    auto form = BuildHTMLForm(nullptr, PageUrl());
    form->Show();
    QApplication::processEvents();
    plat::THtmlView* view = ViewOf(*form);
    ASSERT_NE(view, nullptr);
    for (const char* link : { "WEBLINK", "MAILLINK", "RELLINK", "FILELINK" })
        ClickLink(view, link);
    // Targets are compared in click order. The relative link arrives resolved against the page's
    // address, other.html becoming /files/other.html on the peer, while the mailto and file links
    // leave no entry.
    EXPECT_EQ(opened,
        (std::vector<std::string> { "https://example.com/more", peer->base("http") + "/files/other.html" }));
    EXPECT_EQ(peer->requests().size(), 1u); // the dialog itself followed nothing
    // Had the view navigated to a clicked link, the page's text would have been replaced.
    EXPECT_NE(view->Text().find("Release notes"), std::string::npos);
}

TEST_F(HTMLDialogTest, UnreachablePageShowsOneLineOfError)
{
    struct Case {
        const char* name;
        std::string url;
    };
    const std::vector<Case> cases = {
        { "nobody listens", "http://127.0.0.1:1/page.html" },
        { "missing page", peer->base("http") + "/files/none.html" },
        { "not a web address", "file:///etc/hostname" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = BuildHTMLForm(nullptr, c.url);
        // The form is never shown here, so the error text has to be in place once BuildHTMLForm
        // returns.
        const std::string text = ViewOf(*form)->Text();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the reason after the bracket is left open.
        EXPECT_EQ(text.rfind("The page could not be loaded: " + c.url + " (", 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

TEST_F(HTMLDialogTest, CentredOverItsParentWindowOrTheScreen)
{
    plat::TForm owner(nullptr);
    owner.SetBounds(100, 100, 800, 600);
    // The dialog is given a panel inside the window, not the window itself, yet the position
    // expected below is worked out from the window's bounds.
    auto* inner = new plat::TPanel(&owner);
    inner->SetParent(&owner);
    auto over = BuildHTMLForm(inner, PageUrl());
    EXPECT_EQ(over->Position, plat::TPosition::poDesigned);
    // A dialog 400 wide, for example, would have its left edge at 100 + (800 - 400) / 2 = 300.
    EXPECT_EQ(over->Left(), 100 + (800 - over->Width()) / 2);
    EXPECT_EQ(over->Top(), 100 + (600 - over->Height()) / 2);
    EXPECT_EQ(BuildHTMLForm(nullptr, PageUrl())->Position, plat::TPosition::poScreenCenter);
}

TEST_F(HTMLDialogTest, HtmlDialogActionShowsAModalDialog)
{
    SetNUDialogs(std::make_shared<TNuFormDialogs>());
    UpdateWorld world;
    std::string shownText;
    bool modal = false;
    // ShowHTMLDialog holds up this test while its modal dialog is open, so a timer running in the
    // dialog's event loop has to inspect and close it. It must be started before the call.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
            timer->stop();
            modal = true;
            if (auto* browser = w->findChild<QTextBrowser*>())
                shownText = browser->toPlainText().toStdString();
            // Closing the window ends the modal loop and lets ShowHTMLDialog return; the text has
            // to be read before that.
            w->close();
        }
    });
    timer->start();
    world.update().ShowHTMLDialog(PageUrl());
    delete timer;
    SetNUDialogs(nullptr);
    // Stays false if the call returned without the timer ever seeing a visible modal window.
    EXPECT_TRUE(modal);
    EXPECT_NE(shownText.find("Release notes"), std::string::npos);
}
