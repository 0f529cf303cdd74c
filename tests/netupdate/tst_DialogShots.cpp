// Pictures of the update dialogs as a person sees them (offscreen). Each picture must show ink in
// its text area; with TESSALY_SCREENSHOT_DIR set they are kept there as PNG files to look at.

#include "netupdate/NuProgressForm.h"
#include "netupdate/NuTextDialogs.h"

#include "PixelProbe.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Builds the dialogs with sample texts, shows them without running their modal loops, and hands
// each window to Keep, which grabs it and looks for ink. The what's-new window is drawn three
// times, once per text kind, with nearly the same words, so the pictures can be compared. The
// licence, progress and busy windows follow.
const std::string kRtfNews
    = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
      "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green100\\blue0;}"
      "\\f0\\fs28\\b What's new in 2.4\\b0\\par\\fs20 The clock now shows the "
      "{\\i date} and {\\cf1 alarms}.\\par {\\ul Fixed:} {\\cf2 brightness} at night, "
      "\\'e8esk\\'fd text \\u8364? and {\\f1 code}.\\par}";
const std::string kHtmlNews
    = "<b>What's new in 2.4</b><br>The clock now shows the <i>date</i> and "
      "<font color=\"#c00000\">alarms</font>.<br><u>Fixed:</u> brightness at night.</p>";
const std::string kPlainNews
    = "What's new in 2.4\n\nThe clock now shows the date and alarms.\nFixed: brightness at night.";

// Shows the window, grabs it and checks the picture; name labels a failure and becomes the file
// name.
void Keep(QWidget* window, const char* name)
{
    window->show();
    // Lets the pending show, layout and paint events run, so the grab has the final layout.
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.size(), window->size());
    // Ink below the top left corner, where every dialog shows its text.
    EXPECT_FALSE(testpaint::InkBox(image, QRect(10, 10, image.width() - 20, image.height() / 2)).isNull())
        << name;
    // The folder must exist already: nothing here creates it, and the result of save is not
    // checked.
    if (const char* dir = std::getenv("TESSALY_SCREENSHOT_DIR"))
        image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

} // namespace

TEST(DialogShots, EveryDialogShowsItsText)
{
    const struct {
        const char* name;
        TNuTextKind kind;
        // A reference to the constants above, which outlive the table.
        const std::string& text;
    } news[]
        = { { "whatsnew_rtf", TNuTextKind::RTF, kRtfNews }, { "whatsnew_html", TNuTextKind::HTML, kHtmlNews },
              { "whatsnew_plain", TNuTextKind::Plain, kPlainNews } };
    for (const auto& n : news) {
        auto form = BuildWhatsNewForm({ "What's new", "Ok", "Cancel", "", "", n.kind, n.text });
        Keep(form->Widget(), n.name);
    }
    auto eula = BuildEULAForm({ "Licence agreement", "Ok", "", "I accept", "I do not accept",
        TNuTextKind::Plain, "You may use this program with your clock.\nThere is no warranty of any kind." });
    Keep(eula->Widget(), "eula");
    TProgressForm progress(nullptr);
    // 400 of 1000 draws a bar that is visibly part full.
    progress.ShowFileProgress("/tmp/update/Tessaly-2.4.zip", 400, 1000);
    Keep(progress.Widget(), "progress");
    auto busy = BuildBusyForm("Please wait", "Installing the update...");
    Keep(busy->Widget(), "busy");
}
