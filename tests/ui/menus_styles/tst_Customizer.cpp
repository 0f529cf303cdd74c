// The toolbar customizer against a toolbar double: the layout file's two sections, rebuilding the
// toolbar from the customized one, Reset from the original one, and the keys as a second reader
// (Python's configparser) sees them.

#include "CustomizerFixture.h"

#include "LogCapture.h"

#include "platform/forms/ActnList.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own folder and toolbar. The folder is declared before the toolbar because
// File() needs it when t is made, and so it also outlives t.
class CustomizerTest : public ::testing::Test {
protected:
    std::string File() const { return dir.file("layout.ini"); }
    // Writes [Cust1] (and keeps what else the file holds).
    void WriteCustomized(const std::string& body)
    {
        // Appends a section and doesn't replace one, so it is meant for a file that has no [Cust1]
        // yet. The leading line break keeps the header off an unfinished last line.
        WriteAll(File(), ReadAll(File()) + "\n[Cust1]\n" + body);
    }

    testenv::TempDir dir;
    CustomizedBar t { File() };
};

// The section expected for the fixture's untouched toolbar, in file order. Entries count from 0,
// so a count of 5 means Name0 to Name4. A separator has only a name and a class, and Panel1, which
// is none of the three known classes, gets -1 as its class.
const KeyList kOriginal = {
    { "ZADCaption", "Standard" },
    { "GlyphPosition", "0" },
    { "LargeIcon", "1" },
    { "ToolBarItemCount", "5" },
    { "Name0", "ZuzAdirAdoButton1" },
    { "Name0.ClassName", "ZUZADIRADOBUTTON" },
    { "Name0.ImageIndex", "0" },
    { "Name0.Visible", "1" },
    { "Name0.ShowCaption", "0" },
    { "Name0.Caption", "Open" },
    { "Name0.Hint", "Open file" },
    { "Name1", "ZuzAdirAdoSeparator1" },
    { "Name1.ClassName", "ZUZADIRADOSEPARATOR" },
    { "Name2", "ZuzAdirAdoButton2" },
    { "Name2.ClassName", "ZUZADIRADOBUTTON" },
    { "Name2.ImageIndex", "1" },
    { "Name2.Visible", "1" },
    { "Name2.ShowCaption", "0" },
    { "Name2.Caption", "Save" },
    { "Name2.Hint", "Save file" },
    { "Name3", "DizGlowButton1" },
    { "Name3.ClassName", "DIZCUSTOMGLOWBUTTON" },
    { "Name3.ImageIndex", "-1" },
    { "Name3.Visible", "1" },
    { "Name3.ShowCaption", "1" },
    { "Name3.Caption", "Glow" },
    { "Name3.Hint", "" },
    { "Name4", "Panel1" },
    { "Name4.ClassName", "-1" },
};

TEST_F(CustomizerTest, LoadingWritesTheOriginalSectionAndLeavesTheToolBarWithoutACustomizedOne)
{
    // The end of loading is what writes [Cust1Org]. There is no [Cust1] to apply, so the move
    // counter has to stay at 0.
    t.bar->EndLoading();
    EXPECT_EQ(PythonSection(File(), "Cust1Org"), kOriginal);
    EXPECT_TRUE(PythonSection(File(), "Cust1").empty());
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
    EXPECT_EQ(t.bar->moves, 0);
}

// Which per-item keys the dialog's OK writes to [N], switch by switch.
struct PropertiesRow {
    const char* name;
    bool caption, glyph, hint, visible, showCaption;
    // Listed in the order the keys have in the file, since the comparison is of ordered lists.
    std::vector<std::string> buttonSuffixes; // after the name and class keys of a made button
};

class CustomizedKeysTest : public CustomizerTest, public ::testing::WithParamInterface<PropertiesRow> { };

TEST_P(CustomizedKeysTest, WritesOnlyTheKeysTheSwitchesAllow)
{
    const PropertiesRow& row = GetParam();
    TButtonProperties& p = t.customizer->ButtonProperties();
    p.SetCaption(row.caption);
    p.SetGlyph(row.glyph);
    p.SetHint(row.hint);
    p.SetVisible(row.visible);
    p.SetShowCaption(row.showCaption);
    TZADLayout layout;
    layout.Caption = "Mine";
    // A button made by the customizer for command 0, with -1 as its image. Its values match the
    // table below, where each suffix has the text it should be written with.
    TZADLayoutItem made { "ZUZADIRADOBUTTON1", TZADItemClass::icButton, true, 0, -1, true, true, true,
        "Open_File", "Open_File" };
    TZADLayoutItem separator;
    separator.Name = "ZuzAdirAdoSeparator1";
    separator.Class = TZADItemClass::icSeparator;
    layout.Items = { made, separator };
    t.customizer->WriteCustomizedLayout(layout);
    const std::map<std::string, std::string> values = {
        { ".CommandID", "0" },
        { ".ImageIndex", "-1" },
        { ".ForceImageIndex", "1" },
        { ".Visible", "1" },
        { ".ShowCaption", "1" },
        { ".Caption", "Open_File" },
        { ".Hint", "Open_File" },
    };
    // The switches touch button keys only. The caption, the count, and the name and class of both
    // items are expected in every row, and the separator never gets more than those two.
    KeyList expected = { { "ZADCaption", "Mine" }, { "ToolBarItemCount", "2" },
        { "Name0", "ZUZADIRADOBUTTON1" }, { "Name0.ClassName", "ZUZADIRADOBUTTON" } };
    // Builds on the row's list: the glyph row expects Name0.CommandID, Name0.ImageIndex and
    // Name0.ForceImageIndex. A suffix missing from the table makes at() throw, which fails the
    // test.
    for (const std::string& suffix : row.buttonSuffixes)
        expected.emplace_back("Name0" + suffix, values.at(suffix));
    expected.insert(expected.end(),
        { { "Name1", "ZuzAdirAdoSeparator1" }, { "Name1.ClassName", "ZUZADIRADOSEPARATOR" } });
    EXPECT_EQ(PythonSection(File(), "Cust1"), expected);
}

// The first row has the values a new customizer starts with. The second shows that the command
// number is written whatever the switches say, and each of the others turns on a single switch to
// show which keys belong to it.
INSTANTIATE_TEST_SUITE_P(Switches, CustomizedKeysTest,
    ::testing::Values(
        PropertiesRow { "defaults", true, true, true, false, true,
            { ".CommandID", ".ImageIndex", ".ForceImageIndex", ".ShowCaption", ".Caption", ".Hint" } },
        PropertiesRow { "none", false, false, false, false, false, { ".CommandID" } },
        PropertiesRow { "caption", true, false, false, false, false, { ".CommandID", ".Caption" } },
        PropertiesRow {
            "glyph", false, true, false, false, false, { ".CommandID", ".ImageIndex", ".ForceImageIndex" } },
        PropertiesRow { "hint", false, false, true, false, false, { ".CommandID", ".Hint" } },
        PropertiesRow { "visible", false, false, false, true, false, { ".CommandID", ".Visible" } },
        PropertiesRow { "showCaption", false, false, false, false, true, { ".CommandID", ".ShowCaption" } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CustomizerTest, WritingTheCustomizedSectionReplacesItWholeAndKeepsOtherSections)
{
    // Name9 lies beyond the new count of 0, so it would survive a write that only overwrote the
    // keys it needs.
    WriteAll(File(), "; kept\n[Other]\nA=1\n[Cust1]\nStale=1\nName9=Gone\n");
    // An empty layout has no caption, and then no ZADCaption key is written, only the count.
    t.customizer->WriteCustomizedLayout(TZADLayout {});
    EXPECT_EQ(PythonSection(File(), "Cust1"), (KeyList { { "ToolBarItemCount", "0" } }));
    EXPECT_EQ(PythonSection(File(), "Other"), (KeyList { { "A", "1" } }));
    EXPECT_NE(ReadAll(File()).find("; kept"), std::string::npos);
}

TEST_F(CustomizerTest, ACountOfZeroEmptiesTheToolBarAndResetBringsEveryItemBackInOrder)
{
    // Loading has to end first: it stores the original section, which the Reset further down
    // reads.
    t.bar->EndLoading();
    WriteCustomized("ToolBarItemCount=0\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->GetToolBarControlCount(), 0);
    EXPECT_EQ(t.customizer->DeletedControls().Count(), 5);
    // The button is off the toolbar but still exists, which is what lets Reset put the same object
    // back.
    EXPECT_EQ(t.open->Parent(), nullptr);

    t.customizer->RestoreOriginalLayout();
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
    EXPECT_EQ(t.customizer->DeletedControls().Count(), 0);
    // Reset also removes the customized section, so the next load has nothing to apply.
    EXPECT_TRUE(PythonSection(File(), "Cust1").empty());
}

TEST_F(CustomizerTest, ReordersCreatesAndDropsItemsFromTheCustomizedSection)
{
    t.bar->EndLoading();
    TZADCommand* cmd = t.customizer->Commands().Add();
    cmd->SetCaption("Print it");
    int executed = 0;
    cmd->OnExecute = [&](plat::TObject*) { ++executed; };
    // Four entries, one of each kind: an existing button moved to the front with a new caption, a
    // button and a glow button that have to be made, both for command 0, and a new separator.
    WriteCustomized(
        "GlyphPosition=2\nToolBarItemCount=4\n"
        "Name0=ZuzAdirAdoButton2\nName0.ClassName=ZUZADIRADOBUTTON\nName0.Caption=Store\n"
        "Name1=ZUZADIRADOBUTTON3\nName1.ClassName=ZUZADIRADOBUTTON\nName1.CommandID=0\n"
        "Name1.ImageIndex=-1\nName1.ForceImageIndex=1\nName1.Caption=Print_it\nName1.ShowCaption=1\n"
        "Name2=DIZCUSTOMGLOWBUTTON1\nName2.ClassName=DIZCUSTOMGLOWBUTTON\nName2.CommandID=0\n"
        "Name2.ImageIndex=3\n"
        "Name3=ZuzAdirAdoSeparator2\nName3.ClassName=ZUZADIRADOSEPARATOR\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton2,ZUZADIRADOBUTTON3,DIZCUSTOMGLOWBUTTON1,ZuzAdirAdoSeparator2");
    EXPECT_EQ(t.save->Caption(), "Store");
    // GlyphPosition=2 from the section reaches the existing button here and the newly made glow
    // button below.
    EXPECT_EQ(t.save->GlyphPosition(), TGlyphPosition::gpRight);
    auto* made = dynamic_cast<CustomizerButton*>(t.bar->GetToolBarControls(1));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->FCustomizerCreated);
    EXPECT_EQ(made->FCommandID, 0);
    EXPECT_TRUE(made->ForceImageIndex());
    EXPECT_TRUE(made->ShowCaption());
    // The click has to find its way to the command through CommandID 0, so the counter shows that
    // the made button was connected.
    made->OnClick(made);
    EXPECT_EQ(executed, 1);
    auto* glow = dynamic_cast<TDizGlowButton*>(t.bar->GetToolBarControls(2));
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->CustomizerCreated);
    EXPECT_EQ(glow->CommandID, 0);
    EXPECT_EQ(glow->ImageIndex(), 3);
    EXPECT_TRUE(glow->AutoSize());
    EXPECT_EQ(glow->Layout(), TButtonLayout::blGlyphRight);
    EXPECT_TRUE(IsToolBarSeparator(t.bar->GetToolBarControls(3)));
    // Of the toolbar's own five items only ZuzAdirAdoButton2 is listed, so the other four are in
    // the deleted list.
    EXPECT_EQ(t.customizer->DeletedControls().Count(), 4);

    // Reset: what the customizer made goes, the toolbar's own come back in order.
    const plat::TAliveToken madeAlive = made->AliveToken();
    t.customizer->RestoreOriginalLayout();
    EXPECT_FALSE(madeAlive.Alive());
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
    // The caption comes back from the original section, as does the glyph position.
    EXPECT_EQ(t.save->Caption(), "Save");
    EXPECT_EQ(t.save->GlyphPosition(), TGlyphPosition::gpLeft);
}

TEST_F(CustomizerTest, AClassKeyReusesAControlFoundByNameInOtherLetterCase)
{
    const int components = t.bar->ComponentCount();
    // The name differs from the button's in letter case, and the class key names another class.
    // The name decides: the existing button is used, and the unchanged component count shows that
    // no glow button was made.
    WriteCustomized("ToolBarItemCount=1\nName0=zuzadiradobutton2\nName0.ClassName=DIZCUSTOMGLOWBUTTON\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->Order(), "ZuzAdirAdoButton2");
    EXPECT_EQ(t.bar->ComponentCount(), components);
}

TEST_F(CustomizerTest, MinusOneEntriesKeepAFoundControlInPlaceAndSkipAnUnknownOne)
{
    // With -1 there is no class to make a control from. Panel1 exists and is placed, while Nowhere
    // doesn't and is left out without ending the load, since the entry after it is still used.
    WriteCustomized(
        "ToolBarItemCount=3\nName0=Panel1\nName0.ClassName=-1\n"
        "Name1=Nowhere\nName1.ClassName=-1\nName2=ZuzAdirAdoButton1\nName2.ClassName=ZUZADIRADOBUTTON\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->Order(), "Panel1,ZuzAdirAdoButton1");
    EXPECT_EQ(t.bar->FindComponent("Nowhere"), nullptr);
}

TEST_F(CustomizerTest, BadNamesAreSkippedAndReportedAndACountBeyondTheEntriesStops)
{
    testenv::LogCapture log;
    // Name0 starts with a digit and is refused. Name2 only begins like an existing name, so a new
    // separator is made. Name4 and Name5 repeat names already placed and add nothing. There is no
    // Name6, which ends the loop long before the count of two billion.
    WriteCustomized("ToolBarItemCount=2000000000\nName0=1bad\nName0.ClassName=ZUZADIRADOBUTTON\n"
                    "Name1=Panel1\nName1.ClassName=-1\n"
                    "Name2=DizGlowButton1x\nName2.ClassName=ZUZADIRADOSEPARATOR\n"
                    "Name3=ZuzAdirAdoBar\nName3.ClassName=ZUZADIRADOBUTTON\nName4=ZuzAdirAdoBar\nName4."
                    "ClassName=ZUZADIRADOBUTTON\n"
                    "Name5=Panel1\nName5.ClassName=-1\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->Order(), "Panel1,DizGlowButton1x,ZuzAdirAdoBar");
    std::string text;
    for (const auto& [level, line] : log.entries())
        text += line + "\n";
    EXPECT_NE(text.find("\"1bad\" is not a valid component name"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Panel1\" is listed twice"), std::string::npos) << text;
}

TEST_F(CustomizerTest, ANameTakenByAnotherComponentOfTheToolBarIsSkipped)
{
    testenv::LogCapture log;
    // Component names are unique within an owner whatever their letter case, so HIDDEN1 can't be
    // given to a new separator. The toolbar ends up empty, as its five own items aren't listed
    // either.
    auto* hidden = new plat::TCustomControl(t.bar); // owned by the toolbar, not on it
    hidden->SetName("Hidden1");
    WriteCustomized("ToolBarItemCount=1\nName0=HIDDEN1\nName0.ClassName=ZUZADIRADOSEPARATOR\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->GetToolBarControlCount(), 0);
    // Stops the test here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(log.entries().back().second.find("\"HIDDEN1\" is already taken"), std::string::npos);
}

TEST_F(CustomizerTest, ResetKeepsAControlTheProgramAddedInTheDeletedList)
{
    t.bar->EndLoading();
    // Added after the original layout was taken, so the original section doesn't know it. Reset
    // takes it off the toolbar but doesn't free it, since the customizer didn't make it.
    auto* late = t.AddButton("Late1", "Late", 2);
    t.customizer->RestoreOriginalLayout();
    EXPECT_EQ(late->Parent(), nullptr);
    EXPECT_EQ(t.customizer->DeletedControls().Count(), 1);
    EXPECT_EQ(t.customizer->DeletedControls()[0], late);
    // A deleted control that goes leaves the list.
    plat::Free(late);
    EXPECT_EQ(t.customizer->DeletedControls().Count(), 0);
}

TEST_F(CustomizerTest, VisibleIsReadOnlyWhenSwitchedOnButResetAlwaysAppliesIt)
{
    t.bar->EndLoading();
    WriteCustomized(
        "ToolBarItemCount=1\nName0=ZuzAdirAdoButton1\nName0.ClassName=ZUZADIRADOBUTTON\nName0.Visible=0\n");
    // The switch is off at first, so Visible=0 is ignored. The same file loaded again with the
    // switch on hides the button, and Reset then applies the original section's Visible=1.
    t.customizer->LoadCustomizedLayout();
    EXPECT_TRUE(t.open->Visible());
    t.customizer->ButtonProperties().SetVisible(true);
    t.customizer->LoadCustomizedLayout();
    EXPECT_FALSE(t.open->Visible());
    t.customizer->RestoreOriginalLayout();
    EXPECT_TRUE(t.open->Visible());
}

TEST_F(CustomizerTest, SmallImagesAreTakenWithoutAnySectionAndLargeOnesOnlyWhenOffered)
{
    plat::TCustomImageList small(nullptr);
    plat::TCustomImageList large(nullptr);
    large.SetSize(32, 32);
    t.customizer->SetSmallImages(&small);
    t.customizer->SetLargeImages(&large);
    t.bar->EndLoading();
    EXPECT_EQ(t.bar->Images(), &small);
    // The section has no item count, so it changes only the image choice.
    WriteCustomized("LargeIcon=1\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->Images(), &small); // the large-icon choice is not offered
    // The same LargeIcon=1 counts only now that the dialog offers the choice.
    t.customizer->DialogSettings().LargeIcon = true;
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->Images(), &large);
    // [NOrg] says LargeIcon=0: the toolbar had no list of its own at loading.
    EXPECT_EQ(
        PythonSection(File(), "Cust1Org")[2], (std::pair<std::string, std::string> { "LargeIcon", "0" }));
    t.customizer->RestoreOriginalLayout();
    EXPECT_EQ(t.bar->Images(), &small);
}

TEST_F(CustomizerTest, CommandCaptionsCarryUnderscoresForBlanks)
{
    TZADCommand* c = t.customizer->Commands().Add();
    c->SetCaption("Open the file");
    EXPECT_EQ(c->Caption(), "Open_the_file");
    plat::TAction action(nullptr);
    action.SetCaption("Save as copy");
    // The caption is taken from the action and replaces the one set before, and its blanks become
    // underscores too.
    c->SetAction(&action);
    EXPECT_EQ(c->Caption(), "Save_as_copy");
    TZADCommand copy;
    copy.Assign(c);
    EXPECT_EQ(copy.Caption(), "Save_as_copy");
    TButtonProperties props;
    // Button properties are no command, so there is nothing to copy, and Assign throws instead of
    // ignoring the call.
    EXPECT_THROW(copy.Assign(&props), plat::EConvertError);
}

TEST_F(CustomizerTest, ANewFileNameGetsTheOriginalLayoutNotTheCustomizedOne)
{
    t.bar->EndLoading();
    WriteCustomized("ToolBarItemCount=2\nName0=ZuzAdirAdoButton2\nName0.ClassName=ZUZADIRADOBUTTON\n"
                    "Name1=ZuzAdirAdoButton1\nName1.ClassName=ZUZADIRADOBUTTON\n");
    t.customizer->LoadCustomizedLayout();
    EXPECT_EQ(t.bar->Order(), "ZuzAdirAdoButton2,ZuzAdirAdoButton1");
    const std::string second = dir.file("second.ini");
    WriteAll(second,
        "[Cust1]\nToolBarItemCount=1\nName0=ZuzAdirAdoSeparator1\nName0.ClassName=ZUZADIRADOSEPARATOR\n");
    // The toolbar is customized at this moment, showing two buttons in reversed order. The new
    // file still gets the five original items, and then its own [Cust1] is applied at once, which
    // leaves just the separator.
    t.customizer->SetFileName(second);
    EXPECT_EQ(PythonSection(second, "Cust1Org"), kOriginal);
    EXPECT_EQ(t.bar->Order(), "ZuzAdirAdoSeparator1");
    t.customizer->RestoreOriginalLayout();
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
}

TEST_F(CustomizerTest, TheOriginalLayoutIsTakenAtTheEndOfLoadingEvenWithoutAFileName)
{
    // With no file there is nowhere to write, so the customizer has to keep the original layout
    // itself until a name is set.
    t.customizer->SetFileName("");
    t.bar->EndLoading();
    // Moves the last item, Panel1, to the front. Setting the file name writes the earlier order
    // and leaves the moved one on the toolbar, as the new file has no customized section. Only
    // Reset undoes the move.
    t.bar->MoveToolBarControl(4, 0); // the program changes its toolbar afterwards
    t.customizer->SetFileName(File());
    EXPECT_EQ(PythonSection(File(), "Cust1Org"), kOriginal);
    EXPECT_EQ(
        t.bar->Order(), "Panel1,ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1");
    t.customizer->RestoreOriginalLayout();
    EXPECT_EQ(
        t.bar->Order(), "ZuzAdirAdoButton1,ZuzAdirAdoSeparator1,ZuzAdirAdoButton2,DizGlowButton1,Panel1");
}

TEST_F(CustomizerTest, WithoutPersistenceNothingIsReadOrWritten)
{
    // Turned off before loading ends, so not even the original section is written.
    t.customizer->SetEnablePersistence(false);
    t.bar->EndLoading();
    // Either section would show if it were read: the first would empty the toolbar, and the second
    // would leave Panel1 alone on it. Five controls and unchanged text show that all three calls
    // did nothing.
    WriteAll(File(),
        "[Cust1]\nToolBarItemCount=0\n[Cust1Org]\nToolBarItemCount=1\nName0=Panel1\nName0.ClassName=-1\n");
    const std::string before = ReadAll(File());
    t.customizer->LoadCustomizedLayout();
    t.customizer->RestoreOriginalLayout();
    t.customizer->WriteCustomizedLayout(TZADLayout {});
    EXPECT_EQ(t.bar->GetToolBarControlCount(), 5);
    EXPECT_EQ(ReadAll(File()), before);
}

TEST_F(CustomizerTest, TheLinksBetweenToolBarCustomizerAndImageListsFollowTheirLives)
{
    EXPECT_EQ(t.bar->Customizer(), t.customizer);
    auto* images = new plat::TCustomImageList(nullptr);
    t.customizer->SetSmallImages(images);
    // Freeing the list has to clear the customizer's pointer to it, or the next use would reach a
    // freed object.
    plat::Free(images);
    EXPECT_EQ(t.customizer->SmallImages(), nullptr);
    WriteCustomized("ToolBarItemCount=1\nName0=Panel1\nName0.ClassName=-1\n");
    t.customizer->LoadCustomizedLayout();
    // One of five items is listed, so four are in the deleted list when the customizer changes
    // toolbars.
    ASSERT_EQ(t.customizer->DeletedControls().Count(), 4);
    CustomizerBar second(nullptr);
    t.customizer->SetZuzAdirAdo(&second);
    EXPECT_EQ(t.customizer->DeletedControls().Count(), 0); // they stay with the first toolbar
    EXPECT_EQ(t.bar->Customizer(), nullptr);
    EXPECT_EQ(second.Customizer(), t.customizer);
    // The link has to be cleared from this side too, because second outlives the customizer here.
    plat::Free(t.customizer);
    EXPECT_EQ(second.Customizer(), nullptr);
    TZuzAdirAdoCustomizer other(nullptr);
    EXPECT_THROW(other.Assign(&other.Options()), plat::EConvertError);
}

TEST(CustomizerSettings, CommandsKeepTheirOrderAndForgetAnActionThatGoes)
{
    TZuzAdirAdoCustomizer c(nullptr);
    TZADCommands& commands = c.Commands();
    commands.Add()->SetCaption("b");
    commands.Insert(0)->SetCaption("a");
    // An index past the end appends: with two commands present, 99 becomes 2.
    commands.Insert(99)->SetCaption("c");
    ASSERT_EQ(commands.Count(), 3);
    EXPECT_EQ(
        commands.Items(0)->Caption() + commands.Items(1)->Caption() + commands.Items(2)->Caption(), "abc");
    EXPECT_EQ(commands.Items(2)->Index(), 2);
    auto* action = new plat::TAction(nullptr);
    action->SetCaption("B b");
    commands.Items(1)->SetAction(action);
    EXPECT_EQ(commands.Items(1)->Caption(), "B_b");
    plat::Free(action);
    // The command forgets the freed action but keeps the caption it took from it, as the last
    // check shows.
    EXPECT_EQ(commands.Items(1)->Action(), nullptr);
    TZADCommands copy;
    // Taken before the deletion below, so all three commands are in it.
    copy.Assign(&commands);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Items(0)->Caption(), "a");
    commands.Delete(0);
    EXPECT_EQ(commands.Items(0)->Caption(), "B_b");
}

TEST(CustomizerSettings, InitialValuesAndCopies)
{
    TZuzAdirAdoCustomizer c(nullptr);
    EXPECT_EQ(c.FileName(), ".\\untitled.ini");
    EXPECT_TRUE(c.EnablePersistence());
    const TButtonProperties& p = c.ButtonProperties();
    EXPECT_TRUE(p.Caption() && p.Glyph() && p.Hint() && !p.Visible() && p.ShowCaption());
    const TCustomizedOptions& o = c.Options();
    EXPECT_TRUE(o.ReOrder() && o.AddButton() && o.AddSeparator() && o.AddGlowButton() && o.Delete()
        && !o.DeleteAll() && o.EditButton());
    TDialogSettings s;
    s.Customize = "Anpassen";
    s.LargeIcon = true;
    c.SetDialogSettings(s);
    EXPECT_EQ(c.DialogSettings().Customize, "Anpassen");
    // Only two fields of s were changed, so the others arrive with their initial values.
    EXPECT_EQ(c.DialogSettings().OKButtonCaption, "&Ok");
    EXPECT_TRUE(c.DialogSettings().LargeIcon);
    int changes = 0;
    c.Options().OnChange = [&](plat::TObject*) { ++changes; };
    // DeleteAll is false from the start, so this call changes nothing and must not raise OnChange.
    // Only the next one counts.
    c.Options().SetDeleteAll(false);
    c.Options().SetDeleteAll(true);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(c.DialogSettings().Assign(&c.Options()), plat::EConvertError);
}

} // namespace
