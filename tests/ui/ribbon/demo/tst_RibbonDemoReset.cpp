// The Toolbars list's "Reset layout" gives the layout of a first start: the file saved after a
// reset is the one a fresh start saves, whatever the user did to the toolbars before.
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "TestEnv.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/Application.h"
#include "platform/forms/Menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Starts the demo fresh in Folder, lets Change work on it, resets when asked, closes it and gives
// the layout file it saved.
std::string SavedAfter(
    const std::string& Folder, const std::function<void(TRibbonDemoForm&)>& Change, bool Reset)
{
    {
        // The form lives only in this block, so it has been closed and destroyed before the layout
        // file is read below.
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { Folder });
        form.Show();
        plat::ProcessMessages();
        Change(form);
        plat::ProcessMessages();
        if (Reset) {
            // Reset is looked up by position, as the last item of the menu. The caption check
            // fails the test if another item stands there, but the click still goes ahead.
            plat::TMenuItem* items = form.ToolBarsMenu()->Items();
            plat::TMenuItem* reset = items->Items(items->Count() - 1);
            EXPECT_EQ(reset->Caption, "&Reset layout");
            reset->Click();
        }
        // Messages still pending from the change or the reset are handled before the close saves
        // the layout.
        plat::ProcessMessages();
        form.Close();
    }
    // A file that cannot be read gives an empty string, which the caller has to tell apart from a
    // saved layout.
    return plat::ReadWholeFile(Folder + "/layout.ini").value_or("");
}

// One way of disturbing the toolbars; the name labels its failures in the trace.
struct Mess {
    const char* name;
    std::function<void(TRibbonDemoForm&)> change;
};

} // namespace

TEST(RibbonDemoReset, AResetLayoutSavesWhatAFreshStartSaves)
{
    testenv::TempDir fresh;
    std::string first;
    SavedAfter(
        fresh.path(), [](TRibbonDemoForm&) {}, false);
    first = plat::ReadWholeFile(fresh.path() + "/layout.ini").value_or("");
    // Without this check, saves that all failed would compare as equal empty strings and the test
    // would pass.
    ASSERT_NE(first.find("MenuBar"), std::string::npos) << first;
    const auto panel = [](TRibbonDemoForm& F, TDockAlign Side) { return F.DockPanel(Side); };
    const Mess messes[] = {
        { "nothing changed", [](TRibbonDemoForm&) {} },
        { "rows reordered, one hidden, the menu bar last",
            [&](TRibbonDemoForm& F) {
                F.ToolBar("Standard")->SetVisible(false);
                // Leaving the top panel and coming back makes the bar join it anew, behind the
                // toolbars that stayed.
                F.ToolBar("MenuBar")->SetParent(panel(F, TDockAlign::daBottom));
                F.ToolBar("MenuBar")->SetParent(panel(F, TDockAlign::daTop));
                F.ToolBar("Formatting")->SetParent(panel(F, TDockAlign::daLeft));
            } },
        { "floated, docked elsewhere and hidden",
            [&](TRibbonDemoForm& F) {
                F.ToolBar("Drawing")->SetToolBarFloating({ F.Left() + 40, F.Top() + 300 });
                F.ToolBar("Tools")->SetParent(panel(F, TDockAlign::daBottom));
                F.ToolBar("Views")->SetVisible(false);
                F.ToolBar("Find")->SetParent(panel(F, TDockAlign::daTop));
            } },
        { "every toolbar hidden, Tools floating in two rows elsewhere",
            [&](TRibbonDemoForm& F) {
                F.ToolBar("Tools")->SetFloatingRows(2);
                F.ToolBar("Tools")->SetToolBarFloating({ F.Left() + 10, F.Top() + 10 });
                // Tools is hidden too, just after being floated, so the reset has to undo its
                // rows, place and visibility together.
                for (const char* name :
                    { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" })
                    F.ToolBar(name)->SetVisible(false);
            } },
    };
    for (const Mess& m : messes) {
        SCOPED_TRACE(m.name);
        // A new folder for each case, so no start reads the layout an earlier case saved.
        testenv::TempDir dir;
        // The whole text is compared, so a single differing value or a changed order fails.
        EXPECT_EQ(SavedAfter(dir.path(), m.change, true), first);
    }
}
