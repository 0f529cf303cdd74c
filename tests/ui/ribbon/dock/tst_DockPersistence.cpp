// Saved layouts: the persistence settings and their events, a dock panel's rows in an INI file or
// the registry and back, toolbars taken from another panel, the toolbar's own floating record, and
// stored layouts that do not fit the panel as it is now.
#include "DockFixture.h"

#include "LogCapture.h"
#include "ScreenSetup.h"
#include "TestEnv.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/IniFiles.h"
#include "platform/forms/Monitors.h"
#include "platform/win/RegistryIniFile.h"

#include <filesystem>

using namespace docktest;

TEST(Persistence, WritersFireOnRealChangesAndAssignCopiesSilently)
{
    TPersistence p(nullptr);
    int changes = 0;
    p.OnChange = [&](plat::TObject*) { ++changes; };
    p.SetKey("layout.ini");
    p.SetKey("layout.ini");
    EXPECT_EQ(changes, 1);
    p.SetKey("Layout.ini");
    EXPECT_EQ(changes, 2) << "a change of letter case counts";
    p.SetEnabled(true);
    p.SetLocation(TPersistenceLocation::plIniFile);
    p.SetSection("Bars");
    EXPECT_EQ(changes, 5);
    TPersistence other(nullptr);
    other.SetKey("k");
    other.SetSection("s");
    changes = 0;
    p.Assign(&other);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(p.Key(), "k");
    EXPECT_EQ(p.Section(), "s");
    EXPECT_EQ(p.Location(), TPersistenceLocation::plRegistry);
    EXPECT_FALSE(p.Enabled());
    plat::TPersistent unrelated;
    p.Assign(&unrelated);
    EXPECT_EQ(p.Key(), "k");
}

namespace {

// The panel keeps its toolbars' places in an ini file under Key; a section only when one is given.
void SaveInIni(
    TDizDockPanel* Panel, const std::string& Key, const std::string& Section = "", bool Enabled = false)
{
    Panel->Persistence().SetLocation(TPersistenceLocation::plIniFile);
    Panel->Persistence().SetKey(Key);
    if (!Section.empty())
        Panel->Persistence().SetSection(Section);
    if (Enabled)
        Panel->Persistence().SetEnabled(true);
}

// Two rows of two toolbars and one hidden toolbar on the top panel.
struct Layout : DockForm {
    explicit Layout(const std::string& Key, TPersistenceLocation Where = TPersistenceLocation::plIniFile)
    {
        top->Persistence().SetLocation(Where);
        top->Persistence().SetKey(Key);
        top->Persistence().SetSection("Top");
        a = AddBar(top, "A");
        b = AddBeside(a, "B");
        c = AddBar(top, "C");
        d = AddBeside(c, "D");
        e = AddBar(top, "E");
        e->Hide();
    }
    DockBar *a, *b, *c, *d, *e;
};

std::string Read(plat::TCustomIniFile& Ini, const std::string& Key)
{
    return Ini.ReadString("Top", Key, "<none>");
}

} // namespace

struct StoreCase {
    const char* name;
    TPersistenceLocation where;
};

class DockStore : public ::testing::TestWithParam<StoreCase> { };

TEST_P(DockStore, TwoRowsOfTwoAndAHiddenToolBarGoOutAndComeBack)
{
    testenv::TempDir dir;
    testenv::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
    const bool ini = GetParam().where == TPersistenceLocation::plIniFile;
    const std::string key = ini ? dir.file("layout.ini") : "Software\\Tessaly\\Dock";
    {
        Layout l(key, GetParam().where);
        ASSERT_EQ(l.top->RowCount(), 2);
        l.top->SaveToolBarsPosition();
        std::unique_ptr<plat::TCustomIniFile> store;
        if (ini)
            store = std::make_unique<plat::TIniFile>(key);
        else
            store = std::make_unique<plat::TRegistryIniFile>(key);
        EXPECT_EQ(store->ReadInteger("Top", "ToolBarCount", 0), 5);
        EXPECT_EQ(store->ReadInteger("Top", "RowCount", 0), 2);
        EXPECT_EQ(Read(*store, "Name1"), "A");
        EXPECT_EQ(Read(*store, "Name4"), "D");
        EXPECT_EQ(Read(*store, "Name5"), "E");
        EXPECT_EQ(store->ReadInteger("Top", "E.Visible", 9), 0);
        EXPECT_EQ(store->ReadInteger("Top", "A.Left", 0), 3);
        EXPECT_EQ(store->ReadInteger("Top", "D.Row", 9), 1);
    }
    // The same toolbars in another order, each in a row of its own, take the saved rows.
    Layout other(key, GetParam().where);
    other.e->Show();
    other.b->SetTop(other.c->Top() + 4);
    other.top->LoadToolBarsPosition();
    EXPECT_EQ(other.top->RowCount(), 2);
    EXPECT_EQ(other.a->Row(), 0);
    EXPECT_EQ(other.b->Row(), 0);
    EXPECT_EQ(other.c->Row(), 1);
    EXPECT_EQ(other.d->Row(), 1);
    EXPECT_FALSE(other.e->Visible());
    EXPECT_TRUE(RowsHold(other.top));
}

INSTANTIATE_TEST_SUITE_P(Table, DockStore,
    ::testing::Values(StoreCase { "iniFile", TPersistenceLocation::plIniFile },
        StoreCase { "registry", TPersistenceLocation::plRegistry }),
    [](const auto& i) { return std::string(i.param.name); });

// Hand-written layouts and what loading them makes of the panel.
struct FixtureCase {
    const char* name;
    const char* ini;
    std::vector<std::vector<std::string>> rows; // toolbar names per row after loading
};

class DockStoredLayout : public ::testing::TestWithParam<FixtureCase> { };

TEST_P(DockStoredLayout, LoadsIntoRowsThePanelAccepts)
{
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    testenv::writeFile(key, GetParam().ini);
    DockForm f;
    SaveInIni(f.top, key, "Top");
    auto* a = f.AddBar(f.top, "A");
    f.AddBar(f.top, "B");
    a->SetFullSize(GetParam().name == std::string("fullSizeBesideAnother"));
    f.top->LoadToolBarsPosition();
    ASSERT_TRUE(RowsHold(f.top));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < f.top->RowCount(); ++r) {
        rows.emplace_back();
        for (int k = 0; k < f.top->Rows().GetItem(r)->Count(); ++k)
            rows.back().push_back(f.top->Rows().GetItem(r)->ToolBar(k)->Name());
    }
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Table, DockStoredLayout,
    ::testing::Values(
        FixtureCase { "namesIgnoreCase",
            "[Top]\nToolBarCount=2\nRowCount=1\nName1=b\nb.Row=0\nb.Left=3\nName2=a\na.Row=0\na.Left=80\n",
            { { "B", "A" } } },
        FixtureCase { "extraRowsDeleted",
            "[Top]\nToolBarCount=2\nRowCount=5\nName1=A\nA.Row=0\nName2=B\nB.Row=3\n", { { "A" }, { "B" } } },
        FixtureCase { "rowThatDoesNotExistGoesLast",
            "[Top]\nToolBarCount=2\nRowCount=1\nName1=A\nA.Row=0\nName2=B\nB.Row=7\n", { { "A" }, { "B" } } },
        FixtureCase { "fullSizeBesideAnother",
            "[Top]\nToolBarCount=2\nRowCount=1\nName1=B\nB.Row=0\nName2=A\nA.Row=0\nA.Left=90\n",
            { { "B" }, { "A" } } },
        FixtureCase { "unknownNamesSkipped",
            "[Top]\nToolBarCount=3\nRowCount=1\nName1=Gone\nName2=B\nB.Row=0\nName3=A\nA.Row=0\nA.Left=99\n",
            { { "B", "A" } } },
        FixtureCase { "hugeCountsCapped",
            "[Top]\nToolBarCount=2147483647\nRowCount=2147483647\nName1=A\nA.Row=0\n", { { "A" }, { "B" } } },
        FixtureCase { "zeroCountKeepsTheRows", "[Top]\nToolBarCount=0\n", { { "A" }, { "B" } } }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DockPersistence, AToolBarNamedInTheLayoutIsTakenFromAnotherPanelOfTheForm)
{
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    testenv::writeFile(
        key, "[Top]\nToolBarCount=2\nRowCount=1\nName1=A\nA.Row=0\nName2=Moved\nMoved.Row=0\n");
    DockForm f;
    auto* bottom = f.AddPanel("Bottom", TDockAlign::daBottom);
    SaveInIni(f.top, key, "Top");
    auto* a = f.AddBar(f.top, "A");
    auto* moved = f.AddBar(bottom, "Moved");
    f.top->LoadToolBarsPosition();
    EXPECT_EQ(moved->DizDockPanel(), f.top);
    EXPECT_EQ(moved->Row(), a->Row());
    EXPECT_EQ(bottom->ZuzAdirAdoCount(), 0);
    EXPECT_EQ(bottom->RowCount(), 0);
    EXPECT_EQ(f.top->RowCount(), 1);
    EXPECT_TRUE(RowsHold(f.top));
    EXPECT_TRUE(RowsHold(bottom));
}

TEST(DockPersistence, EnabledWithoutASectionReadsAndWritesNothing)
{
    testenv::TempDir dir;
    DockForm f;
    SaveInIni(f.top, dir.file("layout.ini"), "", true);
    f.AddBar(f.top, "A");
    f.top->SaveToolBarsPosition();
    EXPECT_FALSE(std::filesystem::exists(dir.file("layout.ini")));
}

TEST(DockPersistence, AFloatingToolBarKeepsItsRecordAndDockedWritesStateZero)
{
    testenv::TempDir dir;
    const std::string key = dir.file("bars.ini");
    {
        DockForm f;
        f.form.Show();
        // Docked toolbars take the panel's settings (not its section).
        SaveInIni(f.top, key, "", true);
        auto* t = f.AddBar(f.top, "Tb1");
        t->SetToolBarFloating(plat::TPoint { 220, 180 });
        t->SavePosition();
        plat::TIniFile ini(key);
        const std::string s = "UnDockedZuzAdirAdos";
        EXPECT_EQ(ini.ReadString(s, "Tb1.Name", ""), "Tb1");
        EXPECT_EQ(ini.ReadInteger(s, "Tb1.State", 9), 1);
        EXPECT_EQ(ini.ReadInteger(s, "Tb1.Left", 0), 220);
        EXPECT_EQ(ini.ReadInteger(s, "Tb1.Top", 0), 180);
        EXPECT_EQ(ini.ReadInteger(s, "Tb1.FloatingRows", 0), 1);
        EXPECT_EQ(ini.ReadInteger(s, "Tb1.Visible", 0), 1);
        EXPECT_EQ(ini.ReadInteger(s, "Tb1.Tb1Btn0", 9), 1);
        EXPECT_TRUE(ini.ValueExists(s, "Tb1.Width"));
        // The record is loaded by a fresh toolbar of the same name: it floats there.
        auto* again = f.AddBar(f.top, "tb1");
        again->LoadPosition();
        EXPECT_EQ(again->ToolBarState(), TToolBarState::tsFloating);
        ASSERT_NE(again->FloatingState().FFloatingWindow, nullptr);
        EXPECT_EQ(again->FloatingState().FFloatingWindow->Left(), 220);
        t->Dock(f.top);
        ASSERT_EQ(t->ToolBarState(), TToolBarState::tsDocked);
        t->SavePosition();
        EXPECT_EQ(plat::TIniFile(key).ReadInteger(s, "Tb1.State", 9), 0);
        EXPECT_EQ(plat::TIniFile(key).ReadInteger(s, "Tb1.Left", 0), 220) << "the other values stay";
        // Fixed on the form after floating again: State 2.
        t->SetToolBarFloating(plat::TPoint { 240, 190 });
        t->SavePosition();
        t->SetParent(&f.form);
        ASSERT_EQ(t->ToolBarState(), TToolBarState::tsFixed);
        t->SavePosition();
        EXPECT_EQ(plat::TIniFile(key).ReadInteger(s, "Tb1.State", 9), 2);
    }
}

TEST(DockPersistence, AFloatingToolBarsPlaceSavedAtTheFormsEndIsItsWindows)
{
    // The form frees the floating window (made after the toolbar) first: the place saved as the
    // toolbar goes is where its window stood, not the toolbar's place inside the window.
    testenv::TempDir dir;
    const std::string key = dir.file("bars.ini");
    {
        DockForm f;
        f.form.Show();
        SaveInIni(f.top, key, "", true);
        auto* t = f.AddBar(f.top, "Tb1");
        t->SetToolBarFloating(plat::TPoint { 220, 180 });
        TFloatingWindow* w = t->FloatingState().FFloatingWindow;
        ASSERT_NE(w, nullptr);
        w->SetBounds(310, 205, w->Width(), w->Height()); // dragged there
    }
    plat::TIniFile ini(key);
    const std::string s = "UnDockedZuzAdirAdos";
    EXPECT_EQ(ini.ReadInteger(s, "Tb1.State", 9), 1);
    EXPECT_EQ(ini.ReadInteger(s, "Tb1.Left", 0), 310);
    EXPECT_EQ(ini.ReadInteger(s, "Tb1.Top", 0), 205);
}

TEST(DockPersistence, TheLayoutSavedAtTheFormsEndHoldsEveryToolBar)
{
    // The form frees its toolbars (made after the panel) before the panel: the layout written is
    // the one the user left, not what is left of it by then.
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    {
        Layout l(key);
        l.top->Persistence().SetEnabled(true);
        for (DockBar* t : { l.a, l.b, l.c, l.d, l.e })
            t->Persistence().SetEnabled(false);
    }
    plat::TIniFile store(key);
    EXPECT_EQ(store.ReadInteger("Top", "ToolBarCount", 0), 5);
    EXPECT_EQ(store.ReadInteger("Top", "RowCount", 0), 2);
    EXPECT_EQ(Read(store, "Name1"), "A");
    EXPECT_EQ(Read(store, "Name5"), "E");
    EXPECT_EQ(store.ReadInteger("Top", "C.Row", 9), 1);
    // The next start gets the rows back.
    Layout next(key);
    next.e->Show();
    next.b->SetTop(next.c->Top() + 4);
    next.top->LoadToolBarsPosition();
    EXPECT_EQ(next.top->RowCount(), 2);
    EXPECT_EQ(next.b->Row(), 0);
    EXPECT_FALSE(next.e->Visible());
}

TEST(DockPersistence, AnUnwritableStoreAtDestructionIsReportedOnce)
{
    testenv::TempDir dir;
    testenv::LogCapture log;
    {
        DockForm f;
        SaveInIni(f.top, dir.file("missing/folder/layout.ini"), "Top", true);
        auto* t = f.AddBar(f.top, "A", 0);
        t->Persistence().SetEnabled(false);
    }
    int reports = 0;
    for (const std::string& line : log.lines())
        reports += line.find("could not be saved") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(DockPersistence, ALockHeightPanelWithoutRoomLeavesATakenToolBarOnItsOwnPanel)
{
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    testenv::writeFile(key, "[Top]\nToolBarCount=2\nName1=Full\nFull.Row=0\nName2=Moved\nMoved.Row=0\n");
    DockForm f;
    auto* bottom = f.AddPanel("Bottom", TDockAlign::daBottom);
    auto* full = f.AddBar(f.top, "Full");
    full->SetFullSize(true);
    f.top->SetLockHeight(true);
    f.top->Loaded();
    SaveInIni(f.top, key, "Top");
    auto* moved = f.AddBar(bottom, "Moved");
    f.top->LoadToolBarsPosition();
    EXPECT_EQ(moved->DizDockPanel(), bottom);
    EXPECT_EQ(bottom->Rows().IsToolBarAlreadyAdded(moved), moved->Row());
    EXPECT_TRUE(RowsHold(f.top));
    EXPECT_TRUE(RowsHold(bottom));
}

// The panel gives each toolbar of its rows its own record first; a record that floats the
// toolbar takes it and its row off the panel while the panel is going through its rows.
TEST(DockPersistence, ARowsToolBarWhoseRecordFloatsItLeavesThePanelLoadingTheRest)
{
    testenv::TempDir dir;
    const std::string key = dir.file("bars.ini");
    testenv::LogCapture log;
    DockForm f;
    f.form.Show();
    SaveInIni(f.top, key, "Top", true);
    DockBar* a = f.AddBar(f.top, "A");
    DockBar* c = f.AddBar(f.top, "C");
    ASSERT_EQ(f.top->Rows().Count(), 2);
    c->SetToolBarFloating(plat::TPoint { 220, 180 });
    c->SavePosition();
    c->Dock(f.top);
    ASSERT_EQ(c->Row(), 1);
    f.top->SaveToolBarsPosition();
    f.top->LoadToolBarsPosition();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(c->ToolBarState(), TToolBarState::tsFloating);
    EXPECT_EQ(a->DizDockPanel(), f.top);
    EXPECT_TRUE(RowsHold(f.top));
}

namespace {

// Where every toolbar of the panels is: its panel, row, bounds and whether it is shown.
std::string Places(const std::vector<TDizDockPanel*>& Panels, const std::vector<DockBar*>& Bars)
{
    std::string out;
    for (const TDizDockPanel* p : Panels)
        out += p->Name() + " rows " + std::to_string(p->RowCount()) + "; ";
    for (const DockBar* t : Bars) {
        const TDizDockPanel* p = t->DizDockPanel();
        out += t->Name() + " on " + (p ? p->Name() : "-") + " row " + std::to_string(t->Row()) + " at "
            + std::to_string(t->Left()) + "," + std::to_string(t->Top()) + " " + std::to_string(t->Width())
            + "x" + std::to_string(t->Height()) + (t->Visible() ? " shown; " : " hidden; ");
    }
    return out;
}

} // namespace

// A sound [Top] that would swap the rows and take a toolbar from the bottom panel, and damage later
// in the file: nothing moves, and the panel whose section it is says so once.
TEST(DockPersistence, ADamagedFileMovesNoToolBarOfAnyPanel)
{
    const std::string top
        = "[Top]\nToolBarCount=3\nRowCount=2\nName1=C\nC.Row=0\nC.Left=40\nName2=A\nA.Row=1\n"
          "A.Left=60\nName3=Moved\nMoved.Row=1\nMoved.Left=200\n";
    const struct {
        const char* name;
        std::string later;
        const char* reason;
    } rows[] = {
        { "last panel section garbage", "[Bottom]\nToolBarCount=1\nName1=\x89PNG\x1a\x01\n",
            "[Bottom] Name1" },
        { "last toolbar's value garbage", "[Bottom]\nToolBarCount=1\nName1=Moved\nMoved.Width=\xff\xfe\n",
            "[Bottom] Moved.Width is not a number" },
        { "huge size", "[Bottom]\nToolBarCount=1\nName1=Moved\nMoved.Height=99999999\n",
            "[Bottom] Moved.Height is out of range" },
        { "negative count", "[Bottom]\nToolBarCount=-3\n", "[Bottom] ToolBarCount is negative" },
        { "truncated after the equals sign",
            "[Bottom]\nToolBarCount=1\nName1=Moved\nMoved.Row=", "has no value" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::TempDir dir;
        const std::string key = dir.file("layout.ini");
        testenv::writeFile(key, top + r.later);
        DockForm f;
        auto* bottom = f.AddPanel("BottomPanel", TDockAlign::daBottom);
        for (TDizDockPanel* p : { f.top, bottom }) {
            SaveInIni(p, key, p == f.top ? "Top" : "Bottom");
        }
        std::vector<DockBar*> bars { f.AddBar(f.top, "A"), f.AddBar(f.top, "C"), f.AddBar(bottom, "Moved") };
        const std::string before = Places({ f.top, bottom }, bars);
        testenv::LogCapture log;
        f.top->LoadToolBarsPosition();
        bottom->LoadToolBarsPosition();
        EXPECT_EQ(Places({ f.top, bottom }, bars), before);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find("Dock panel BottomPanel:"), std::string::npos)
            << log.lines().front();
        EXPECT_NE(log.lines().front().find(r.reason), std::string::npos) << log.lines().front();
    }
}

// The same file without the damage is taken whole: the check above refuses only what is damaged.
TEST(DockPersistence, TheSameFileSoundSwapsTheRowsAndTakesTheToolBar)
{
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    testenv::writeFile(key,
        "[Top]\nToolBarCount=3\nRowCount=2\nName1=C\nC.Row=0\nC.Left=40\nName2=A\nA.Row=1\nA.Left=60\n"
        "Name3=Moved\nMoved.Row=1\nMoved.Left=200\n[Bottom]\nToolBarCount=0\n");
    DockForm f;
    auto* bottom = f.AddPanel("BottomPanel", TDockAlign::daBottom);
    for (TDizDockPanel* p : { f.top, bottom }) {
        SaveInIni(p, key, p == f.top ? "Top" : "Bottom");
    }
    auto* a = f.AddBar(f.top, "A");
    auto* c = f.AddBar(f.top, "C");
    auto* moved = f.AddBar(bottom, "Moved");
    testenv::LogCapture log;
    f.top->LoadToolBarsPosition();
    bottom->LoadToolBarsPosition();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(c->Row(), 0);
    EXPECT_EQ(a->Row(), 1);
    EXPECT_EQ(moved->DizDockPanel(), f.top);
    EXPECT_EQ(moved->Row(), 1);
    EXPECT_TRUE(RowsHold(f.top));
    EXPECT_TRUE(RowsHold(bottom));
}

TEST(DockPersistence, SaveLoadSaveGivesTheSameBytes)
{
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    Layout l(key);
    l.e->Show();
    l.top->SaveToolBarsPosition();
    const std::string first = plat::ReadWholeFile(key).value_or("");
    ASSERT_NE(first.find("Name5=E"), std::string::npos);
    l.top->LoadToolBarsPosition();
    l.top->SaveToolBarsPosition();
    EXPECT_EQ(plat::ReadWholeFile(key).value_or(""), first);
    // A fresh form in another order takes the layout and writes it back unchanged.
    Layout other(key);
    other.e->Show();
    other.b->SetTop(other.c->Top() + 4);
    other.top->LoadToolBarsPosition();
    other.top->SaveToolBarsPosition();
    EXPECT_EQ(plat::ReadWholeFile(key).value_or(""), first);
}

// A hidden toolbar's row is written as it stood when it was hidden; read back, a row the layout no
// longer has becomes -1. From then on the file comes back as it was written.
TEST(DockPersistence, AHiddenToolBarsLayoutSettlesAfterOneLoad)
{
    testenv::TempDir dir;
    const std::string key = dir.file("layout.ini");
    Layout l(key);
    l.top->SaveToolBarsPosition();
    ASSERT_NE(plat::ReadWholeFile(key).value_or("").find("E.Row=2\n"), std::string::npos);
    l.top->LoadToolBarsPosition();
    l.top->SaveToolBarsPosition();
    const std::string settled = plat::ReadWholeFile(key).value_or("");
    EXPECT_NE(settled.find("E.Row=-1\n"), std::string::npos);
    l.top->LoadToolBarsPosition();
    l.top->SaveToolBarsPosition();
    EXPECT_EQ(plat::ReadWholeFile(key).value_or(""), settled);
    EXPECT_FALSE(l.e->Visible());
}

namespace {

// A toolbar Tb1 of three buttons docked on a form whose top panel stores its settings in Key; the
// toolbar takes them (not the panel's section) and reads its own record from the shared section.
struct OwnRecord : DockForm {
    explicit OwnRecord(const std::string& Key, int Buttons = 3)
    {
        form.Show();
        SaveInIni(top, Key, "", true);
        bar = AddBar(top, "Tb1", Buttons);
    }
    ~OwnRecord()
    {
        // Nothing more is written as the form goes.
        bar->Persistence().SetEnabled(false);
        top->Persistence().SetEnabled(false);
    }
    plat::TControl* Button(int I) const { return bar->ToolBarControls(I); }
    DockBar* bar;
};

const std::string SoundOwnRecord = "[UnDockedZuzAdirAdos]\nTb1.Name=Tb1\nTb1.State=1\nTb1.FloatingRows=1\n"
                                   "Tb1.Left=220\nTb1.Top=180\nTb1.Visible=1\nTb1.Tb1Btn0=0\n";

} // namespace

// The toolbar's own record is checked whole before it floats: one damaged value, its own or one
// of its controls', leaves it docked with every control as it was, and is reported once.
struct DamagedOwnRecord {
    const char* name;
    const char* sound;
    const char* damaged;
    const char* reason;
};

void PrintTo(const DamagedOwnRecord& C, std::ostream* Out)
{
    *Out << C.name;
}

class DockOwnRecord : public ::testing::TestWithParam<DamagedOwnRecord> { };

TEST_P(DockOwnRecord, ADamagedValueMovesNothingAndIsReportedOnce)
{
    const DamagedOwnRecord& r = GetParam();
    testenv::TempDir dir;
    const std::string key = dir.file("bars.ini");
    std::string text = SoundOwnRecord;
    text.replace(text.find(r.sound), std::string(r.sound).size(), r.damaged);
    testenv::writeFile(key, text);
    OwnRecord f(key);
    const auto bounds = [&] {
        return plat::TRect { f.bar->Left(), f.bar->Top(), f.bar->Left() + f.bar->Width(),
            f.bar->Top() + f.bar->Height() };
    };
    const plat::TRect before = bounds();
    testenv::LogCapture log;
    f.bar->LoadPosition();
    EXPECT_EQ(f.bar->ToolBarState(), TToolBarState::tsDocked);
    EXPECT_EQ(f.bar->DizDockPanel(), f.top);
    EXPECT_EQ(f.bar->FloatingState().FFloatingWindow, nullptr);
    EXPECT_EQ(bounds(), before);
    EXPECT_TRUE(f.Button(0)->Visible()) << "no control hidden";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find("Toolbar Tb1:"), std::string::npos) << log.lines().front();
    EXPECT_NE(log.lines().front().find(r.reason), std::string::npos) << log.lines().front();
}

INSTANTIATE_TEST_SUITE_P(Table, DockOwnRecord,
    ::testing::Values(
        DamagedOwnRecord { "placeNotANumber", "Tb1.Left=220", "Tb1.Left=abc", "Tb1.Left is not a number" },
        DamagedOwnRecord {
            "placeFarOffAnyScreen", "Tb1.Top=180", "Tb1.Top=99999999", "Tb1.Top is out of range" },
        DamagedOwnRecord {
            "noRows", "Tb1.FloatingRows=1", "Tb1.FloatingRows=0", "Tb1.FloatingRows is out of range" },
        DamagedOwnRecord { "unknownState", "Tb1.State=1", "Tb1.State=7", "Tb1.State is out of range" },
        DamagedOwnRecord {
            "shownNeitherOnNorOff", "Tb1.Visible=1", "Tb1.Visible=5", "Tb1.Visible is out of range" },
        DamagedOwnRecord {
            "controlValueCutOff", "Tb1.Tb1Btn0=0", "Tb1.Tb1Btn0=", "Tb1.Tb1Btn0 has no value" },
        DamagedOwnRecord { "valueGivenTwice", "Tb1.Left=220", "Tb1.Left=220\ntb1.left=400", "given twice" },
        DamagedOwnRecord { "savedNameGarbage", "Tb1.Name=Tb1", "Tb1.Name=\x89PNG\x1a\x01",
            "Tb1.Name is not a toolbar's name" }),
    [](const auto& i) { return std::string(i.param.name); });

// The same record sound floats the toolbar and hides its control, whatever another toolbar's
// values in the shared section hold.
TEST(DockPersistence, ASoundOwnRecordFloatsTheToolBarBesideAnotherToolBarsDamage)
{
    for (const std::string& other :
        { std::string(), std::string("Tb2.Left=abc\nTb2.State=9\nTb2.State=1\n") }) {
        SCOPED_TRACE(other.empty() ? "alone" : "beside damage");
        testenv::TempDir dir;
        const std::string key = dir.file("bars.ini");
        testenv::writeFile(key, SoundOwnRecord + other);
        OwnRecord f(key);
        testenv::LogCapture log;
        f.bar->LoadPosition();
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(f.bar->ToolBarState(), TToolBarState::tsFloating);
        ASSERT_NE(f.bar->FloatingState().FFloatingWindow, nullptr);
        EXPECT_EQ(f.bar->FloatingState().FFloatingWindow->Left(), 220);
        EXPECT_EQ(f.bar->FloatingState().FFloatingWindow->Top(), 180);
        EXPECT_FALSE(f.Button(0)->Visible());
        EXPECT_TRUE(f.Button(1)->Visible());
    }
}

TEST(DockPersistence, AToolBarsOwnRecordSavedLoadedAndSavedGivesTheSameBytes)
{
    testenv::TempDir dir;
    const std::string key = dir.file("bars.ini");
    std::string first;
    {
        OwnRecord f(key);
        f.bar->SetToolBarFloating(plat::TPoint { 230, 170 });
        f.bar->SetFloatingRows(2);
        f.Button(1)->SetVisible(false);
        f.bar->SavePosition();
        first = plat::ReadWholeFile(key).value_or("");
    }
    ASSERT_NE(first.find("Tb1.FloatingRows=2"), std::string::npos) << first;
    ASSERT_NE(first.find("Tb1.Tb1Btn1=0"), std::string::npos) << first;
    OwnRecord f(key);
    f.bar->LoadPosition();
    ASSERT_EQ(f.bar->ToolBarState(), TToolBarState::tsFloating);
    f.bar->SavePosition();
    EXPECT_EQ(plat::ReadWholeFile(key).value_or(""), first);
}

// A toolbar saved floating on a screen there is no more, or behind a task bar, comes back where its
// caption can be grabbed: it stays where enough of its caption shows on some screen's work area,
// else it moves the least it must into the work area nearest it. Two screens side by side, the
// first with a 40 pixel task bar at its foot.
TEST(DockPersistence, AFloatingToolBarSavedOffTheScreensComesBackWithItsCaptionReachable)
{
    if (!testenv::RunWithScreens({ { 0, 0, 1280, 800, 96 }, { 1280, 0, 1024, 768, 96 } }))
        return;
    const plat::TScopedWorkAreas taskBar({ plat::Rect(0, 0, 1280, 760) });
    testenv::TempDir dir;
    const std::string key = dir.file("bars.ini");
    // As text: a failure shows the rectangle.
    const auto text = [](const plat::TRect& R) {
        return std::to_string(R.Left) + "," + std::to_string(R.Top) + " " + std::to_string(R.Width()) + "x"
            + std::to_string(R.Height());
    };
    const auto loaded = [&](int Left, int Top) {
        testenv::writeFile(key,
            "[UnDockedZuzAdirAdos]\nTb1.Name=Tb1\nTb1.State=1\nTb1.FloatingRows=1\nTb1.Left="
                + std::to_string(Left) + "\nTb1.Top=" + std::to_string(Top) + "\nTb1.Visible=1\n");
        OwnRecord f(key, 8);
        f.bar->LoadPosition();
        const TFloatingWindow* w = f.bar->FloatingState().FFloatingWindow;
        EXPECT_EQ(f.bar->ToolBarState(), TToolBarState::tsFloating);
        return w ? text(plat::Bounds(w->Left(), w->Top(), w->Width(), w->Height()))
                 : std::string("no window");
    };
    // The window is 194 x 48; its caption without the buttons runs from (3, 3) to (156, 19).
    ASSERT_EQ(loaded(220, 180), "220,180 194x48");
    const struct {
        const char* name;
        int left, top;
        int wantLeft, wantTop;
    } rows[] = {
        { "inside the first screen", 220, 180, 220, 180 },
        { "inside the second screen", 1500, 300, 1500, 300 },
        { "partly off the left, 56 pixels of caption show", -100, 180, -100, 180 },
        { "partly off the left, 26 pixels of caption show", -130, 180, 0, 180 },
        { "off the left but for its caption's buttons", -160, 180, 0, 180 },
        { "partly off the right, 57 pixels of caption show", 2244, 180, 2244, 180 },
        { "partly off the top, 9 of 16 caption rows show", 220, -10, 220, -10 },
        { "partly off the top, 7 of 16 caption rows show", 220, -12, 220, 0 },
        { "partly behind the task bar, its caption above it", 220, 740, 220, 740 },
        { "partly off the second screen's foot", 1500, 750, 1500, 750 },
        { "its caption behind the task bar", 220, 755, 220, 712 },
        { "below the shorter second screen", 1500, 790, 1500, 720 },
        { "fully off the right", 5000, 180, 2110, 180 },
        { "fully off the bottom", 220, 5000, 220, 712 },
        { "fully off the left", -5000, 180, 0, 180 },
        { "fully off the top", 220, -5000, 220, 0 },
        { "huge values", 100000, 100000, 2110, 720 },
        { "negative values", -100000, -100000, 0, 0 },
    };
    for (const auto& r : rows)
        EXPECT_EQ(loaded(r.left, r.top), text(plat::Bounds(r.wantLeft, r.wantTop, 194, 48))) << r.name;
}
