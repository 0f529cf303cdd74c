// No toolbar is measured or saved at 0 px: what a close saves is what the next start reads, every
// value of it, whatever look a toolbar was hidden in and however narrow the window was.
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "LogCapture.h"
#include "RibbonSettingsGuard.h"
#include "TestEnv.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> ToolBarNames { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find",
    "Tools" };

// Fails the test on any message box (a close with something to say) and answers it.
struct NoBox {
    NoBox()
    {
        previous = plat::SetMessageBoxHandler([](const std::string& Text, const std::string&, int) {
            ADD_FAILURE() << "a box: " << Text;
            return plat::IDOK;
        });
    }
    ~NoBox() { plat::SetMessageBoxHandler(previous); }
    plat::TMessageBoxHandler previous;
};

// The values of a saved layout a start would drop as out of range; empty when it reads them all.
std::string Dropped(const std::string& Layout)
{
    const demo::TLayoutCheck check
        = demo::CheckLayoutText(Layout, ToolBarNames, TRibbonDemoForm::LookCount());
    std::string out = check.Error;
    for (const std::string& d : check.Dropped)
        out += (out.empty() ? "" : ", ") + d;
    return out;
}

// The extent of a horizontal toolbar's controls: the length it needs to show them.
int ControlsEnd(TZuzAdirAdo* Bar)
{
    int end = 0;
    for (int i = 0; i < Bar->ToolBarControlCount(); ++i)
        if (const plat::TControl* c = Bar->ToolBarControls(i); c->Visible())
            end = std::max(end, c->Left() + c->Width());
    return end;
}

} // namespace

// In every look, Formatting hidden and the look changed, and Find hidden and shown again after the
// look changed: the close saves both at their width, the next start reads every value without a
// word, and each shown shows its buttons.
TEST(RibbonDemoSavedSizes, AToolbarHiddenInAnyLookKeepsItsWidthThroughALookChangeAndARestart)
{
    TRibbonSettingsGuard settings; // the looks are process-wide
    const NoBox noBox;
    const int looks = TRibbonDemoForm::LookCount();
    for (int look = 0; look < looks; ++look) {
        SCOPED_TRACE(TRibbonDemoForm::LookName(look));
        testenv::TempDir dir;
        const int next = (look + 1) % looks;
        {
            TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
            form.Show();
            form.SetLook(look);
            plat::ProcessMessages();
            form.ToolBar("Formatting")->SetVisible(false);
            form.ToolBar("Find")->SetVisible(false);
            form.SetLook(next);
            plat::ProcessMessages();
            form.ToolBar("Find")->SetVisible(true);
            plat::ProcessMessages();
            EXPECT_GT(form.ToolBar("Formatting")->Width(), 0) << "hidden";
            EXPECT_GE(form.ToolBar("Find")->Width(), ControlsEnd(form.ToolBar("Find"))) << "shown again";
            form.Close();
        }
        const std::string saved = plat::ReadWholeFile(dir.path() + "/layout.ini").value_or("");
        ASSERT_EQ(Dropped(saved), "") << saved;
        testenv::LogCapture log;
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
        form.Show();
        plat::ProcessMessages();
        EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().second;
        EXPECT_EQ(form.Look(), next);
        TZuzAdirAdo* formatting = form.ToolBar("Formatting");
        EXPECT_FALSE(formatting->Visible());
        formatting->SetVisible(true);
        plat::ProcessMessages();
        EXPECT_TRUE(formatting->Showing());
        EXPECT_GT(ControlsEnd(formatting), 0);
        EXPECT_GE(formatting->Width(), ControlsEnd(formatting)) << "its buttons show";
        EXPECT_GE(form.ToolBar("Find")->Width(), ControlsEnd(form.ToolBar("Find")));
        form.Close();
    }
}

// A window made narrow down to 1 px wide, closed and started again: every value saved is read back.
TEST(RibbonDemoSavedSizes, AWindowClosedAtAnyWidthDownTo1PixelSavesWhatTheNextStartReads)
{
    const NoBox noBox;
    for (const int width : { 400, 60, 12, 2, 1 }) {
        SCOPED_TRACE(width);
        testenv::TempDir dir;
        {
            TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
            form.Show();
            form.SetBounds(form.Left(), form.Top(), width, form.Height());
            plat::ProcessMessages();
            for (const std::string& name : ToolBarNames)
                EXPECT_TRUE(!form.ToolBar(name)->Visible() || form.ToolBar(name)->Width() > 0) << name;
            form.Close();
        }
        const std::string saved = plat::ReadWholeFile(dir.path() + "/layout.ini").value_or("");
        ASSERT_EQ(Dropped(saved), "") << saved;
        testenv::LogCapture log;
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
        EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().second;
        form.Close();
    }
}
