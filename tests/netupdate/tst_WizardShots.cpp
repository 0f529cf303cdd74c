// Pictures of every wizard page in English and Polish as a person sees them (offscreen), the RTF
// what's-new text and a disabled mandatory row among them. Each page must show ink where its
// text sits and the billboard beside it; with TESSALY_SCREENSHOT_DIR set they are kept as PNG files.

#include "netupdate/NUpdateLanguagesU.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuWizForm.h"

#include "PixelProbe.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string kRtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                         "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green100\\blue0;}"
                         "\\f0\\fs24\\b Tessaly 1.0.0.2\\b0\\par\\fs18 The clock shows the {\\i date} and "
                         "{\\cf1 alarms}.\\par {\\cf2 Fixed:} brightness at night.\\par}";

void Keep(TWUWIZ& form, plat::TTabSheet* page, const std::string& name)
{
    form.PageControl1->SetActivePage(page);
    QApplication::processEvents();
    const QImage image = form.Widget()->grab().toImage();
    // The page's text area right of the billboard, and the billboard's blue.
    EXPECT_FALSE(testpaint::InkBox(image, QRect(140, 12, 320, 100)).isNull()) << name;
    const QColor billboard = image.pixelColor(20, 40);
    EXPECT_GT(billboard.blue(), billboard.red() + 40) << name;
    if (const char* dir = std::getenv("TESSALY_SCREENSHOT_DIR"))
        image.save(QString::fromStdString(std::string(dir) + "/wizard_" + name + ".png"));
}

} // namespace

TEST(WizardShots, EveryPageInEnglishAndPolish)
{
    const TNetUpdateWizardEnglish english(nullptr);
    const TNetUpdateWizardPolish polish(nullptr);
    for (const auto& [tag, language] :
        { std::pair<std::string, const TNetUpdateWizardLanguage*> { "en", &english }, { "pl", &polish } }) {
        TWUWIZ form(nullptr);
        TNetUpdateWizard::InitLanguage(form, *language);
        form.SetCaption("Tessaly update");
        // The font the main window gives its wizard.
        form.Font().SetName("Tahoma");
        form.Font().SetHeight(-11);
        form.PlaceFileLabel();
        form.Show();
        Keep(form, form.TabSheet1, tag + "_1_welcome");
        form.VersionInfoLabel->SetCaption(form.FStrNewFound + " :\n" + form.FStrCurVersion + " : 1.0.0.1\n"
            + form.FStrNewVersion + " : 1.0.0.2\n\nDate display and alarms.");
        Keep(form, form.TabSheet2, tag + "_2_version");
        form.WhatsNewMemo->Hide();
        form.WhatsNewRichEdit->Show();
        form.WhatsNewRichEdit->LoadRtf(kRtf);
        Keep(form, form.TabSheet3, tag + "_3_whatsnew_rtf");
        form.EULAMemo->SetText(
            "You may use this program with your clock.\nThere is no warranty of any kind.");
        Keep(form, form.TabSheet4, tag + "_4_licence");
        form.CheckListBox1->AddItem("Application");
        form.CheckListBox1->SetChecked(0, true);
        form.CheckListBox1->AddItem("Fonts");
        form.CheckListBox1->AddItem("Clock firmware (mandatory)");
        form.CheckListBox1->SetChecked(2, true);
        form.CheckListBox1->SetItemEnabled(2, false);
        Keep(form, form.TabSheet5, tag + "_5_components");
        form.FileLabel->SetCaption("tessaly");
        form.FileProgress->SetMax(100);
        form.FileProgress->SetPosition(60);
        form.TotalProgress->SetMax(100);
        form.TotalProgress->SetPosition(35);
        Keep(form, form.TabSheet6, tag + "_6_download");
        // The file name starts after its caption.
        EXPECT_GT(form.FileLabel->Left(), form.Label5->Left() + 40) << tag;
        EXPECT_GE(form.FileLabel->Left(), form.Label5->Left() + form.Label5->Width()) << tag;
        Keep(form, form.TabSheet7, tag + "_7_done");
    }
}
