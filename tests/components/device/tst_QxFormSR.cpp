/*
 * Tests a component that saves a form's bounds and named values to the registry or an INI file and
 * restores them when the form is shown. The fixture points XDG_CONFIG_HOME at a temporary folder,
 * so a test can preset keys, build a form, drive it through show, close and destroy, and then look
 * at what was stored. Small form classes stand in for real windows, some with handlers of their
 * own so that the order of hooks and handlers can be seen. Later tests watch the settings folder
 * and count writes, because a program's closing saves are expected to reach the file together. One
 * test runs a separate tool program several times to check that values outlive a process.
 */
#include "components/device/QxFormSR.h"

#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormHook.h"
#include "platform/win/ProcessInfo.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include "TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace plat;

namespace {

// A window built in code the way the program's windows are: inside the loading bracket.
class Form1 : public TForm {
public:
    // The name matters beyond looks: the store keeps a window's bounds under a key ending in it,
    // so two forms of one name share one set of stored bounds.
    explicit Form1(TComponent* AOwner, const std::string& name = "Form1",
        const std::function<void(TQxFormSR*)>& setup = nullptr)
        : TForm(AOwner)
    {
        BeginLoading();
        SetName(name);
        SetBounds(0, 0, 400, 300); // the design size
        // The form is passed as owner, so the store goes with the form and no test has to free it.
        QxFormSR1 = new TQxFormSR(this);
        QxFormSR1->SetName("QxFormSR1");
        // Runs after the store exists but before loading ends, so settings such as UseRegistry are
        // in place when the store reacts to EndLoading() and makes its INI object.
        if (setup)
            setup(QxFormSR1);
        EndLoading();
    }
    TQxFormSR* QxFormSR1 = nullptr;
};

using FormPtr = std::unique_ptr<Form1, ComponentDeleter>;

// Gives a test an empty settings folder, a way to plant values, and a way to read them back
// without going through the component under test.
class QxFormSRTest : public ::testing::Test {
protected:
    testenv::TempDir dir;
    // Reads dir in its initializer, so it must stay declared after dir. Members are destroyed in
    // reverse, so this override also ends before the folder object does.
    testenv::ScopedEnv xdg { "XDG_CONFIG_HOME", dir.path() };
    // Named values lie directly under this key. A window's bounds lie one level deeper, for
    // example under base + "\\Form1".
    const std::string base = "\\Software\\" + ProgramName();

    // The form gets no owner, so the returned pointer alone decides when it dies. Tests use that:
    // closing an inner block destroys the form and triggers the store's last save.
    FormPtr makeForm(
        const std::string& name = "Form1", const std::function<void(TQxFormSR*)>& setup = nullptr)
    {
        return FormPtr(new Form1(nullptr, name, setup));
    }

    // Writes values straight into the registry, as an earlier run would have left them.
    void preset(const std::string& key, const std::vector<std::pair<std::string, std::string>>& texts)
    {
        TRegistry reg;
        // A failed ASSERT here leaves only this helper, not the calling test. Values go in as
        // text, so a test that needs a REG_DWORD writes it through a TRegistry of its own.
        ASSERT_TRUE(reg.OpenKey(key, true));
        for (const auto& [name, value] : texts)
            reg.WriteString(name, value);
    }

    std::string stored(const std::string& key, const std::string& name)
    {
        TRegistry reg;
        if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name))
            return "<none>";
        return reg.GetDataType(name) == TRegDataType::rdInteger
            ? "dword:" + std::to_string(reg.ReadInteger(name))
            : reg.ReadString(name);
    }

    // Integer division, as the expected placement uses: a 300 high window on a 768 high screen has
    // its top at (768 - 300) / 2 = 234.
    int centredTop(int height) const { return (Screen().Height() - height) / 2; }
    int centredLeft(int width) const { return (Screen().Width() - width) / 2; }
};

TEST_F(QxFormSRTest, ConstructionSetsKeysAndDefaults)
{
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    EXPECT_EQ(sr.Version(), "1.2");
    EXPECT_TRUE(sr.UseRegistry);
    EXPECT_FALSE(sr.RestoreOnlyPosition);
    EXPECT_EQ(sr.TypeIniName(), TApplicationIniName::asAppIniName);
    EXPECT_EQ(sr.IniFileName(), ApplicationExeName() + ".ini"); // no extension to replace on Linux
    EXPECT_EQ(sr.MainAppRegKey(), "\\Software\\tst_QxFormSR");
    EXPECT_EQ(sr.MasterForm(), form.get());
    EXPECT_EQ(form->Position, TPosition::poDefaultPosOnly);
    ASSERT_NE(sr.IniFile(), nullptr); // made at the end of loading
    EXPECT_EQ(sr.IniFile()->FileName(), sr.IniFileName());
}

TEST_F(QxFormSRTest, OwnerMustBeAForm)
{
    TComponent notAForm(nullptr);
    EXPECT_THROW(TQxFormSR sr(&notAForm), Exception);
    // The refused store must leave no entry in its owner's list, since such an entry would refer
    // to an object that was never completed.
    EXPECT_EQ(notAForm.ComponentCount(), 0);
}

TEST_F(QxFormSRTest, FirstStartGivesDefaultsAndACentredWindow)
{
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    // The type of the default picks the overload, so the same call form reads a text, a number or
    // a Boolean.
    EXPECT_EQ(sr.ReadRegINI("ip_addr", ""), "");
    EXPECT_EQ(sr.ReadRegINI("ip_name", "IP address"), "IP address");
    EXPECT_EQ(sr.ReadRegINI("port", 5), 5);
    EXPECT_TRUE(sr.ReadRegINI("flag", true));
    form->Show();
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(form->Width(), 400);
    EXPECT_EQ(form->Height(), 300);
    EXPECT_EQ(form->Top(), centredTop(300));
    EXPECT_EQ(form->Left(), centredLeft(400));
    EXPECT_FALSE(StampOf(RegistryStore::ProgramFilePath()).exists); // reading wrote nothing
}

TEST_F(QxFormSRTest, ValuesKeepTheirRegistryTypes)
{
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    EXPECT_TRUE(sr.SaveRegINI("ip_addr", "192.168.4.1"));
    EXPECT_TRUE(sr.SaveRegINI("port", 8899));
    EXPECT_TRUE(sr.SaveRegINI("on", true));
    EXPECT_TRUE(sr.SaveRegINI("off", false));
    EXPECT_EQ(stored(base, "ip_addr"), "192.168.4.1");
    // An int is kept as text, while a Boolean becomes a REG_DWORD. The read tests below depend on
    // this split.
    EXPECT_EQ(stored(base, "port"), "8899");
    EXPECT_EQ(stored(base, "on"), "dword:1");
    EXPECT_EQ(stored(base, "off"), "dword:0");
    // The defaults in these four reads differ from the stored values, so a read that silently fell
    // back would fail the check.
    EXPECT_EQ(sr.ReadRegINI("ip_addr", "x"), "192.168.4.1");
    EXPECT_EQ(sr.ReadRegINI("port", 5), 8899);
    EXPECT_TRUE(sr.ReadRegINI("on", false));
    EXPECT_FALSE(sr.ReadRegINI("off", true));
}

// One stored value and the answers expected when it is read as each of the three types.
struct ReadCase {
    const char* name;
    bool asDword; // stored as REG_DWORD (else REG_SZ)
    const char* text; // the text (or the decimal number for a REG_DWORD)
    int asInteger; // ReadRegINI(Key, 5)
    bool asBool; // ReadRegINI(Key, false)
    const char* asText; // ReadRegINI(Key, "def")
};

// "$1F" is hexadecimal, 1 * 16 + 15 = 31. "99999999999" exceeds the int maximum of 2147483647, so
// the integer read gives its default 5. An empty text is a real value for a text read, which
// returns "" and not "def", but is no number. The REG_DWORD rows answer only Boolean reads, where
// 0 is false and both 1 and 8899 are true; as a number or a text they give the default.
const ReadCase kReads[] = {
    { "TextNumber", false, "8899", 8899, false, "8899" },
    { "TextNegative", false, "-12", -12, false, "-12" },
    { "TextHex", false, "$1F", 31, false, "$1F" },
    { "TextEmpty", false, "", 5, false, "" },
    { "TextWord", false, "abc", 5, false, "abc" },
    { "TextTooBig", false, "99999999999", 5, false, "99999999999" },
    { "DwordOne", true, "1", 5, true, "def" },
    { "DwordZero", true, "0", 5, false, "def" },
    { "DwordLarge", true, "8899", 5, true, "def" },
};

// Inherits the fixture, so each row runs with its own temporary folder and a value "v" left by one
// row can't be seen by the next.
class QxFormSRReadTest : public QxFormSRTest, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(QxFormSRReadTest, ReadsByTypeWithDefaults)
{
    const ReadCase& c = GetParam();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base, true));
        // The text is converted only for REG_DWORD rows. std::stoi would throw on rows such as
        // "abc" or "99999999999".
        if (c.asDword)
            reg.WriteInteger("v", std::stoi(c.text));
        else
            reg.WriteString("v", c.text);
    }
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    EXPECT_EQ(sr.ReadRegINI("v", 5), c.asInteger);
    // Read with both defaults, false and then true: a stored Boolean gives the same answer twice,
    // while a fallback follows the default.
    EXPECT_EQ(sr.ReadRegINI("v", false), c.asBool);
    EXPECT_EQ(sr.ReadRegINI("v", true), c.asDword ? c.asBool : true); // a text is never a Boolean
    EXPECT_EQ(sr.ReadRegINI("v", "def"), c.asText);
}

// Names the instances after their rows, so a failure reads "TextHex" and not an index. GoogleTest
// requires these names to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Values, QxFormSRReadTest, ::testing::ValuesIn(kReads),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(QxFormSRTest, EmptyNamesReadDefaultsAndWriteNothing)
{
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    EXPECT_FALSE(sr.SaveRegINI("", "x"));
    EXPECT_FALSE(sr.SaveRegINI("", 3));
    EXPECT_FALSE(sr.SaveRegINI("", true));
    // Refused saves must not even create the settings file.
    EXPECT_FALSE(StampOf(RegistryStore::ProgramFilePath()).exists);
    // A valid save comes first because it creates the key. Without it OpenKey with false would
    // fail and the check for an empty value name could not run.
    ASSERT_TRUE(sr.SaveRegINI("real", "1"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base, false));
    EXPECT_FALSE(reg.ValueExists(""));
    EXPECT_EQ(sr.ReadRegINI("", "def"), "def");
    EXPECT_EQ(sr.ReadRegINI("", 7), 7);
    EXPECT_TRUE(sr.ReadRegINI("", true));
}

TEST_F(QxFormSRTest, UnsavableRegistryAnswersFalse)
{
    // A plain file takes the place of the settings folder. No folder can be made beneath a file,
    // so saving fails whatever rights the user has.
    testenv::writeFile(dir.file("blocked"), "");
    testenv::ScopedEnv blocked("XDG_CONFIG_HOME", dir.file("blocked"));
    auto form = makeForm();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(form->QxFormSR1->SaveRegINI("ip_addr", "1.2.3.4"));
    EXPECT_FALSE(form->QxFormSR1->SaveRegINI("on", true));
    testing::internal::GetCapturedStderr();
    // Not saved, yet kept for the rest of the session.
    EXPECT_EQ(form->QxFormSR1->ReadRegINI("ip_addr", "def"), "1.2.3.4");
}

// Closing runs the store's save and the end of the block destroys the form, which saves the same
// bounds again. The second form is built only afterwards, so it can know the bounds from the
// registry alone.
TEST_F(QxFormSRTest, GeometryRoundTripThroughCloseQuery)
{
    {
        auto form = makeForm();
        form->Show();
        form->SetBounds(31, 42, 520, 380);
        form->Close();
    }
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Maximized), "0");
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Left), "31");
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Top), "42");
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Width), "520");
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Height), "380");
    auto again = makeForm();
    again->Show();
    EXPECT_EQ(again->Left(), 31);
    EXPECT_EQ(again->Top(), 42);
    EXPECT_EQ(again->Width(), 520);
    EXPECT_EQ(again->Height(), 380);
}

TEST_F(QxFormSRTest, MaximizedWindowReopensMaximizedWithoutItsNormalSize)
{
    // The stored size 123 x 77 differs from the design size 400 x 300, so the checks below can
    // tell which of the two the window returns to.
    preset(base + "\\Form1",
        { { formsr_value::Maximized, "2" }, { formsr_value::Width, "123" }, { formsr_value::Height, "77" },
            { formsr_value::Top, "5" }, { formsr_value::Left, "6" } });
    auto form = makeForm();
    form->Show();
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    form->SetWindowState(TWindowState::wsNormal);
    EXPECT_EQ(form->Width(), 400); // the design size, not the stored one
    EXPECT_EQ(form->Height(), 300);

    // Closing while maximized stores the maximized bounds, so a size stored with state "2" says
    // nothing about the window's normal size. That fits the restore above, which leaves such a
    // size unused.
    form->SetWindowState(TWindowState::wsMaximized);
    form->Close();
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Maximized), "2");
    EXPECT_EQ(
        stored(base + "\\Form1", formsr_value::Width), std::to_string(form->Width())); // the maximized bounds
}

TEST_F(QxFormSRTest, MinimizedOrUnknownStateRestoresTheBounds)
{
    // Only "2" reopens a window maximized. The minimized state "1", the unknown number "7" and the
    // non-number "x" all come back as a normal window with the stored bounds.
    for (const char* state : { "1", "0", "7", "x" }) {
        // All five values are written anew on each pass, because the form destroyed at the end of
        // the previous pass has saved its own over them.
        preset(base + "\\Form1",
            { { formsr_value::Maximized, state }, { formsr_value::Width, "500" },
                { formsr_value::Height, "350" }, { formsr_value::Top, "5" }, { formsr_value::Left, "6" } });
        auto form = makeForm();
        form->Show();
        EXPECT_EQ(form->WindowState(), TWindowState::wsNormal) << state;
        EXPECT_EQ(form->Width(), 500) << state;
        EXPECT_EQ(form->Left(), 6) << state;
    }
}

TEST_F(QxFormSRTest, BadValuesFallBackToTheirDefaults)
{
    // Each value is judged by itself: the usable height 310 is restored although the width is
    // empty and the top is no number.
    preset(base + "\\Form1",
        { { formsr_value::Top, "abc" }, { formsr_value::Left, "17" }, { formsr_value::Width, "" },
            { formsr_value::Height, "310" } });
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base + "\\Form1", false));
        // Replaces the text "17" written by preset() with a REG_DWORD. Integer reads ignore that
        // type, as the DwordLarge row shows, so Left falls back to the centred position.
        reg.WriteInteger(formsr_value::Left, 17); // a number of the wrong registry type
    }
    auto form = makeForm();
    form->Show();
    EXPECT_EQ(form->Width(), 400);
    EXPECT_EQ(form->Height(), 310);
    EXPECT_EQ(form->Top(), centredTop(310)); // "abc": centred with the restored height
    EXPECT_EQ(form->Left(), centredLeft(400));
}

TEST_F(QxFormSRTest, RestoreOnlyPositionKeepsTheDesignSize)
{
    preset(base + "\\Form1",
        { { formsr_value::Width, "640" }, { formsr_value::Height, "480" }, { formsr_value::Top, "9" },
            { formsr_value::Left, "8" } });
    // The flag has to be set before Show(), which does the restoring. The stored 640 x 480 must
    // then be ignored while Top 9 and Left 8 still apply.
    auto form = makeForm("Form1", [](TQxFormSR* sr) { sr->RestoreOnlyPosition = true; });
    form->Show();
    EXPECT_EQ(form->Width(), 400);
    EXPECT_EQ(form->Height(), 300);
    EXPECT_EQ(form->Top(), 9);
    EXPECT_EQ(form->Left(), 8);
}

// Both forms hold a store named QxFormSR1, so only the form's name keeps their keys apart. The
// main window finds nothing under its own key and is centred.
TEST_F(QxFormSRTest, EachWindowHasItsOwnKey)
{
    preset(base + "\\frmWiFiList", { { formsr_value::Top, "70" }, { formsr_value::Left, "60" } });
    auto main = makeForm("Form1");
    auto picker = makeForm("frmWiFiList");
    main->Show();
    picker->Show();
    EXPECT_EQ(picker->Top(), 70);
    EXPECT_EQ(main->Top(), centredTop(300));
}

TEST_F(QxFormSRTest, IniFileNameSwitchesToCustomKeys)
{
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    // Any name other than the placeholder moves the store to custom mode. In registry mode the
    // name then becomes a suffix of the window's key: "Form1" + "_" + "settings.ini".
    sr.SetIniFileName("settings.ini");
    EXPECT_EQ(sr.TypeIniName(), TApplicationIniName::asCustom);
    EXPECT_EQ(sr.IniFileName(), "settings.ini");
    form->Show();
    form->SetBounds(1, 2, 410, 310);
    sr.SavePos();
    EXPECT_EQ(sr.AppRegKey(), base + "\\Form1_settings.ini");
    EXPECT_EQ(stored(base + "\\Form1_settings.ini", formsr_value::Width), "410");
    // The plain key is still absent, so neither showing nor moving the window saved anything under
    // it.
    EXPECT_FALSE(TRegistry().KeyExists(base + "\\Form1"));

    // Back to the program's own name: the key of the window again.
    sr.SetTypeIniName(TApplicationIniName::asAppIniName);
    EXPECT_EQ(sr.IniFileName(), ApplicationExeName() + ".ini");
    sr.SavePos();
    EXPECT_EQ(sr.AppRegKey(), base + "\\Form1");
    EXPECT_TRUE(TRegistry().KeyExists(base + "\\Form1"));
}

// The order of the steps matters. The placeholder is ignored only while the store is in its
// default mode; once " my.ini " has switched it to custom mode, the same placeholder is kept as an
// ordinary name.
TEST_F(QxFormSRTest, IniFileNameRules)
{
    auto form = makeForm();
    TQxFormSR& sr = *form->QxFormSR1;
    sr.SetIniFileName("  [ApplicationExeName.ini]  "); // the placeholder, blanks aside: no change of mode
    EXPECT_EQ(sr.TypeIniName(), TApplicationIniName::asAppIniName);
    EXPECT_EQ(sr.IniFileName(), ApplicationExeName() + ".ini");
    sr.SetIniFileName(" my.ini ");
    EXPECT_EQ(sr.TypeIniName(), TApplicationIniName::asCustom);
    EXPECT_EQ(sr.IniFileName(), " my.ini "); // stored unchanged
    sr.SetIniFileName("[ApplicationExeName.ini]"); // custom mode stays; the text is kept as it is
    EXPECT_EQ(sr.TypeIniName(), TApplicationIniName::asCustom);
    EXPECT_EQ(sr.IniFileName(), "[ApplicationExeName.ini]");
    sr.SetTypeIniName(TApplicationIniName::asCustom);
    EXPECT_EQ(sr.IniFileName(), "[ApplicationExeName.ini]");
}

// A window with handlers of its own, set before the store hooks them at the end of loading.
class HookedForm : public TForm {
public:
    // The handlers keep references to log and allowClose, and the last of them runs during the
    // form's destruction. Both variables must therefore be declared before the pointer that owns
    // the form.
    HookedForm(std::vector<std::string>& log, bool& allowClose)
        : TForm(nullptr)
    {
        BeginLoading();
        SetName("Form1");
        SetBounds(0, 0, 400, 300);
        // Logs the top edge at the moment the handler runs, which shows whether the stored
        // position was applied before or after it.
        OnShow = [this, &log](TObject*) { log.push_back("show at " + std::to_string(Top())); };
        OnCloseQuery = [&log, &allowClose](TObject*, bool& canClose) {
            log.push_back("query");
            canClose = allowClose;
        };
        OnDestroy = [&log](TObject*) { log.push_back("destroy"); };
        sr = new TQxFormSR(this);
        EndLoading();
    }
    TQxFormSR* sr;
};

TEST_F(QxFormSRTest, HooksRunAroundTheFormsOwnHandlers)
{
    preset(base + "\\Form1",
        { { formsr_value::Top, "11" }, { formsr_value::Left, "12" }, { formsr_value::Width, "420" },
            { formsr_value::Height, "320" } });
    std::vector<std::string> log;
    bool allowClose = false;
    std::unique_ptr<HookedForm, ComponentDeleter> form(new HookedForm(log, allowClose));
    form->Show();
    EXPECT_EQ(log, (std::vector<std::string> { "show at 11" })); // restored before the form's handler ran

    form->SetBounds(21, 22, 430, 330);
    // SetBounds takes left, top, width, height, so the top is now 22. The store saves only once
    // the form's own handler has agreed to close, hence 11 stays stored.
    form->Close(); // refused by the form's handler: nothing saved
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Top), "11");
    allowClose = true;
    form->Close();
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Top), "22");

    form->SetBounds(41, 42, 440, 340); // moved after the close: the destroy saves again
    form.reset();
    // Two queries for two Close() calls: destroying the form saves its place without asking the
    // close query a third time.
    EXPECT_EQ(log, (std::vector<std::string> { "show at 11", "query", "query", "destroy" }));
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Top), "42");
}

TEST_F(QxFormSRTest, DestroyedComponentPutsTheHandlersBack)
{
    preset(base + "\\Form1", { { formsr_value::Top, "77" } });
    std::vector<std::string> log;
    bool allowClose = true;
    std::unique_ptr<HookedForm, ComponentDeleter> form(new HookedForm(log, allowClose));
    // The store goes before its form here. It must take its hooks out as it dies, or the form's
    // later events would call into a destroyed object. form->sr is not to be used after this.
    Free(form->sr);
    form->SetTop(5);
    form->Show();
    form->Close();
    form.reset();
    // "show at 5" and not "show at 77" shows that no restore ran.
    EXPECT_EQ(
        log, (std::vector<std::string> { "show at 5", "query", "destroy" })); // the form's own, unhooked
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Top), "77"); // nothing restored, nothing saved
}

TEST_F(QxFormSRTest, FailuresInsideHooksGoToTheExceptionBoxAndTheChainGoesOn)
{
    TApplication app;
    std::vector<std::string> shown;
    // Takes the place of the message box, so the test gathers the texts and never waits for a
    // user. The handler refers to the local vector, so the old one must be put back before the
    // test ends.
    auto old = SetMessageBoxHandler([&](const std::string& text, const std::string&, int) {
        shown.push_back(text);
        return IDOK;
    });
    bool formHandlerRan = false;
    class IniForm : public TForm {
    public:
        IniForm(const std::string& iniFile, bool& ran)
            : TForm(nullptr)
        {
            BeginLoading();
            SetName("Form1");
            // Leaves the close answer alone and only records that it was called, so the close goes
            // on unless a failing hook breaks the chain.
            OnCloseQuery = [&ran](TObject*, bool&) { ran = true; };
            sr = new TQxFormSR(this);
            sr->UseRegistry = false;
            sr->SetIniFileName(iniFile);
            EndLoading();
        }
        TQxFormSR* sr;
    };
    testing::internal::CaptureStderr();
    {
        // The folder in this path does not exist, so writing the INI file fails on both occasions
        // when the store saves. The block ends before the old message handler returns, so the
        // failure during destruction is gathered too.
        std::unique_ptr<IniForm, ComponentDeleter> form(
            new IniForm(dir.file("no-such-folder/f.ini"), formHandlerRan));
        form->Show();
        form->Close();
        EXPECT_TRUE(formHandlerRan);
        EXPECT_FALSE(form->Visible()); // the close went ahead
    }
    testing::internal::GetCapturedStderr();
    SetMessageBoxHandler(old);
    // ASSERT and not EXPECT, because shown[0] is read next and would be out of range if nothing
    // had been gathered.
    ASSERT_EQ(shown.size(), 2u); // the close query and the destroy
    EXPECT_NE(shown[0].find("Unable to write to " + dir.file("no-such-folder/f.ini")), std::string::npos)
        << shown[0];
}

TEST_F(QxFormSRTest, IniModeStoresBoundsInTheFile)
{
    const std::string ini = dir.file("geometry.ini");
    {
        // Registry use is switched off inside the loading bracket, so the store works with the INI
        // file from its first show.
        auto form = makeForm("Form1", [&](TQxFormSR* sr) {
            sr->UseRegistry = false;
            sr->SetIniFileName(ini);
        });
        form->Show();
        EXPECT_EQ(form->Top(), centredTop(300));
        form->SetWindowState(TWindowState::wsNormal);
        form->SetBounds(3, 4, 450, 350);
        form->Close();
    }
    // A new TMemIniFile is made for each check, so the values come from the file on disk. The
    // section is the form's name, and -1 would stand for a missing value.
    EXPECT_EQ(TMemIniFile(ini).ReadInteger("Form1", formsr_value::Left, -1), 3);
    EXPECT_EQ(TMemIniFile(ini).ReadInteger("Form1", formsr_value::Height, -1), 350);
    // In INI mode the window state is not stored, only the bounds.
    EXPECT_FALSE(TMemIniFile(ini).ValueExists("Form1", formsr_value::Maximized));
    EXPECT_FALSE(TRegistry().KeyExists(base)); // nothing in the registry

    // A store made in code, outside any loading: no hooks and no INI object until it is needed.
    auto plain = FormPtr(new Form1(nullptr, "Other"));
    auto* sr = new TQxFormSR(plain.get());
    EXPECT_EQ(sr->IniFile(), nullptr);
    sr->UseRegistry = false;
    sr->SetIniFileName(ini);
    // The INI section follows the form's current name. The file has a section for "Form1" and none
    // for "Other", so the rename must come before RestorePos().
    plain->SetName("Form1");
    // Called by hand, since a store without hooks does nothing when the form is shown. This call
    // is also the first to need the INI object, which was null until now.
    sr->RestorePos();
    ASSERT_NE(sr->IniFile(), nullptr);
    EXPECT_EQ(plain->Left(), 3);
    EXPECT_EQ(plain->Width(), 450);
}

TEST_F(QxFormSRTest, DamagedRegistryFileGivesDefaultsAndAMessage)
{
    // No save has run yet, so the program's folder does not exist and has to be made before the
    // file can be planted.
    std::filesystem::create_directories(dir.path() + "/" + ProgramName());
    // The JSON text breaks off inside a name, as a half-written file would. It is planted before
    // any registry access of this test.
    testenv::writeFile(RegistryStore::ProgramFilePath(), "{\"format\": \"tessaly registry 1\", \"HKEY_CURR");
    testing::internal::CaptureStderr();
    auto form = makeForm();
    EXPECT_EQ(form->QxFormSR1->ReadRegINI("ip_addr", ""), "");
    EXPECT_EQ(form->QxFormSR1->ReadRegINI("port", 5), 5);
    form->Show();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(form->Top(), centredTop(300));
    EXPECT_NE(message.find(RegistryStore::ProgramFilePath() + " is damaged"), std::string::npos) << message;
    EXPECT_NE(message.find("default settings are used"), std::string::npos) << message;
}

TEST_F(QxFormSRTest, DamagedRegistryFileIsReportedOnceForAWholeRun)
{
    std::filesystem::create_directories(dir.path() + "/" + ProgramName());
    testenv::writeFile(RegistryStore::ProgramFilePath(), "{\"format\": \"tessaly registry 1\", \"HKEY_CURR");
    testing::internal::CaptureStderr();
    {
        // Every read and write of a run: the start-up reads, the show, the close query, the destroy.
        auto form = makeForm();
        form->QxFormSR1->ReadRegINI("ip_addr", "");
        form->QxFormSR1->ReadRegINI("port", "");
        form->QxFormSR1->ReadRegINI("ip_name", "IP address");
        form->Show();
        form->QxFormSR1->SaveRegINI("ip_addr", "10.0.0.8");
        form->Close();
    }
    const std::string message = testing::internal::GetCapturedStderr();
    // One line break means one message, however many reads and saves met the damaged file.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find(" is damaged"), std::string::npos) << message;
    // The unreadable text is kept beside the settings file under an added ".damaged", so the save
    // that follows does not lose it.
    EXPECT_EQ(testenv::readFile(RegistryStore::ProgramFilePath() + ".damaged"),
        "{\"format\": \"tessaly registry 1\", \"HKEY_CURR");
    EXPECT_EQ(stored(base, "ip_addr"), "10.0.0.8");
}

// Needs no fixture: the function is called with plain rectangles, so the monitor layouts are made
// up and don't depend on the machine.
TEST(KeepOnMonitor, WindowsComeBackOntoAMonitor)
{
    // Bounds() takes a width and a height, not a right and bottom edge, so the second monitor
    // spans 1024 to 1824 across.
    const TRect primary = Bounds(0, 0, 1024, 768);
    const TRect second = Bounds(1024, 0, 800, 600); // right of the primary
    const std::vector<TRect> one { primary };
    const std::vector<TRect> two { primary, second };
    // A window is shifted just far enough to fit, and its size is kept. Beyond the right edge,
    // Left becomes 1024 - 533 = 491; beyond the bottom, Top becomes 768 - 481 = 287. The window at
    // 1000 covers 24 pixels of the first monitor and 426 of the second, so it moves to 1024. One
    // that is too large gets its top left corner onto the monitor and overhangs at the far edges.
    // With no monitors known, nothing moves.
    const struct {
        const char* name;
        TRect window;
        std::vector<TRect> monitors;
        TRect kept;
    } rows[] = {
        { "inside stays", Bounds(30, 40, 533, 481), one, Bounds(30, 40, 533, 481) },
        { "negative", Bounds(-900, -700, 533, 481), one, Bounds(0, 0, 533, 481) },
        { "beyond the right edge", Bounds(5000, 40, 533, 481), one, Bounds(491, 40, 533, 481) },
        { "beyond the bottom edge", Bounds(30, 5000, 533, 481), one, Bounds(30, 287, 533, 481) },
        { "partly over the right edge", Bounds(900, 40, 533, 481), one, Bounds(491, 40, 533, 481) },
        { "on the second screen stays", Bounds(1200, 50, 450, 266), two, Bounds(1200, 50, 450, 266) },
        { "on a removed second screen", Bounds(1200, 50, 450, 266), one, Bounds(574, 50, 450, 266) },
        { "mostly on the second screen", Bounds(1000, 50, 450, 266), two, Bounds(1024, 50, 450, 266) },
        { "larger than the monitor", Bounds(-50, -50, 1100, 900), one, Bounds(0, 0, 1100, 900) },
        { "no monitor known", Bounds(-900, 5, 10, 10), {}, Bounds(-900, 5, 10, 10) },
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeepOnMonitor(row.window, row.monitors), row.kept) << row.name;
}

TEST_F(QxFormSRTest, RestoredPositionOffEveryScreenComesBackVisible)
{
    const std::vector<TRect> monitors = Screen().MonitorWorkAreas();
    ASSERT_FALSE(monitors.empty());
    // The rows are built from the real work area, so the test holds on any screen that fits a 300
    // x 200 window.
    const TRect screen = monitors.front();
    const struct {
        const char* name;
        int left, top;
    } rows[] = {
        { "negative", -900, -700 },
        { "beyond the right edge", screen.Right + 400, 20 },
        { "beyond the bottom edge", 20, screen.Bottom + 400 },
        { "where a second screen was", screen.Right + 100, 10 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        preset(base + "\\Form1",
            { { "Left", std::to_string(row.left) }, { "Top", std::to_string(row.top) }, { "Width", "300" },
                { "Height", "200" }, { "maximized", "0" } });
        auto form = makeForm();
        form->Show();
        EXPECT_GE(form->Left(), screen.Left);
        EXPECT_GE(form->Top(), screen.Top);
        // Checks the far edges as well: the whole window must be on the screen, not just its
        // corner.
        EXPECT_LE(form->Left() + form->Width(), screen.Right);
        EXPECT_LE(form->Top() + form->Height(), screen.Bottom);
        EXPECT_EQ(form->Width(), 300);
        EXPECT_EQ(form->Height(), 200);
    }
}

TEST_F(QxFormSRTest, AdminAnswerComesFromTheUser)
{
    auto form = makeForm();
    // Compared with the platform's own answer and not a fixed one, so the test passes for an
    // ordinary user and for an administrator.
    EXPECT_EQ(form->QxFormSR1->IsWindowsAdmin(), IsUserAdmin());
}

// Two runs of a program: what the first one stores, the second one finds.
TEST_F(QxFormSRTest, ValuesAndGeometrySurviveARestartOfTheProgram)
{
    // Runs the tool to its end and returns its exit code, or -1 if it did not start or finish
    // within 30 seconds. The child process inherits the environment, so it works in the fixture's
    // temporary folder.
    auto run = [&](const QStringList& args, std::string* out) {
        QProcess p;
        p.start(FORMSR_TOOL, args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput().trimmed().toStdString();
        return p.exitCode();
    };
    std::string out;
    ASSERT_EQ(run({ "show" }, &out), 0);
    // The two blanks before the last 0 are intended: the address is still empty, so nothing stands
    // between its separators.
    EXPECT_EQ(
        out, "0 " + std::to_string(centredLeft(400)) + " " + std::to_string(centredTop(300)) + " 400 300  0");
    ASSERT_EQ(run({ "save", "15", "25", "500", "360", "0", "10.1.2.3" }, nullptr), 0);
    ASSERT_EQ(run({ "show" }, &out), 0);
    EXPECT_EQ(out, "0 15 25 500 360 10.1.2.3 8899");
    ASSERT_EQ(run({ "save", "15", "25", "500", "360", "1", "10.1.2.4" }, nullptr), 0);
    ASSERT_EQ(run({ "show" }, &out), 0);
    EXPECT_EQ(out.substr(0, 2), "2 ");
    EXPECT_EQ(out.substr(out.size() - 13), "10.1.2.4 8899");
    // The file the runs shared.
    TRegistry reg(std::make_shared<RegistryStore>(dir.path() + "/formsr_tool/registry.json"));
    ASSERT_TRUE(reg.OpenKey("\\Software\\formsr_tool\\Form1", false));
    EXPECT_EQ(reg.ReadString(formsr_value::Maximized), "2");
}

// Counts the times the settings file is written (each save makes a new file of its own name beside it
// and renames it over the file). The kernel merges like events on one name that wait unread, so the
// new files are counted, whose names differ.
class FileWrites {
public:
    // The folder must exist before it can be watched, so it is made here. Only files created after
    // this point are counted, which is why tests place the counter after their own preparations.
    explicit FileWrites(const std::string& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        std::filesystem::create_directories(folder);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_CREATE), 0);
    }
    ~FileWrites() { ::close(fd_); }
    // Returns the running total since construction, not the number since the last call. The
    // descriptor is non-blocking, so reading stops with an error as soon as no event is waiting.
    int count()
    {
        // The buffer is read as inotify_event records, so it needs their alignment. One read may
        // deliver several events.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // rfind with position 0 tests for a prefix. The final dot leaves out
                // "registry.json" itself, so a save counts once through its temporary file.
                if (event->len > 0 && std::string(event->name).rfind("registry.json.", 0) == 0)
                    ++count_;
                // Records vary in length: the name follows the fixed header and takes len bytes,
                // padding included.
                at += sizeof(inotify_event) + event->len;
            }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// CreateForm() constructs a form from its owner alone, so a window with another name needs a class
// of its own.
class SecondWindow : public Form1 {
public:
    explicit SecondWindow(TComponent* AOwner)
        : Form1(AOwner, "frmWiFiList")
    {
    }
};

// The program's close: the main window's place at its close query, a value its close handler
// stores, both windows' places again as they are destroyed; one write of the settings file.
TEST_F(QxFormSRTest, TheProgramsCloseWritesTheSettingsFileOnce)
{
    // Written before the counter exists, so that this preparation is not taken for a save of the
    // program.
    preset(base, { { "ip_addr", "10.0.0.1" } });
    FileWrites writes(dir.path() + "/" + ProgramName());
    auto app = std::make_unique<TApplication>();
    Form1* main = nullptr;
    SecondWindow* second = nullptr;
    app->CreateForm(main);
    app->CreateForm(second);
    // Stores a value in the middle of the close, after the main window's close query and before
    // either window is destroyed.
    main->OnClose = [&](TObject*, TCloseAction&) { main->QxFormSR1->SaveRegINI("ip_addr", "10.0.0.2"); };
    main->Show();
    second->Show();
    main->SetBounds(31, 42, 520, 380);
    second->SetBounds(61, 72, 400, 300);
    // Showing and moving windows must not write anything, otherwise the total of one at the end
    // would prove nothing.
    ASSERT_EQ(writes.count(), 0);
    main->Close();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(writes.count(), 0) << "the close's saves wait for the windows' last";
    EXPECT_EQ(stored(base, "ip_addr"), "10.0.0.2") << "while the close goes on, reads see its saves";
    second->SetBounds(62, 72, 400, 300); // moved while the program ends: saved as it is destroyed
    // Destroys both forms along with the application, so main and second must not be used from
    // here on. The waiting saves reach the file now.
    app.reset();
    EXPECT_EQ(writes.count(), 1);
    // Opens a store of its own on the file. stored() already saw the new address while nothing had
    // been written, so it can't show what is on disk.
    TRegistry reg(std::make_shared<RegistryStore>(RegistryStore::ProgramFilePath()));
    ASSERT_TRUE(reg.OpenKey(base + "\\Form1", false));
    EXPECT_EQ(reg.ReadString(formsr_value::Left), "31");
    ASSERT_TRUE(reg.OpenKey(base + "\\frmWiFiList", false));
    EXPECT_EQ(reg.ReadString(formsr_value::Left), "62");
    ASSERT_TRUE(reg.OpenKey(base, false));
    EXPECT_EQ(reg.ReadString("ip_addr"), "10.0.0.2");
}

// The program ended without a close (as a restart into an update ends it): the windows' places,
// saved as they are destroyed, go in one write as well, which the last window's store makes.
TEST_F(QxFormSRTest, TheProgramEndedWithoutACloseWritesTheSettingsFileOnce)
{
    FileWrites writes(dir.path() + "/" + ProgramName());
    auto app = std::make_unique<TApplication>();
    Form1* main = nullptr;
    SecondWindow* second = nullptr;
    app->CreateForm(main);
    app->CreateForm(second);
    main->Show();
    second->Show();
    main->SetBounds(36, 47, 520, 380);
    second->SetBounds(66, 77, 400, 300);
    // Ends the program without a close query, so the saves made as the windows are destroyed are
    // the only ones.
    app->Terminate();
    app.reset();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Left), "36");
    EXPECT_EQ(stored(base + "\\frmWiFiList", formsr_value::Left), "66");
    EXPECT_EQ(stored(base + "\\frmWiFiList", formsr_value::Top), "77");
}

// A window destroyed while the program runs on saves its place at once, in one write.
TEST_F(QxFormSRTest, AWindowDestroyedWhileTheProgramRunsSavesAtOnce)
{
    auto app = std::make_unique<TApplication>();
    Form1* main = nullptr;
    app->CreateForm(main);
    main->Show();
    FileWrites writes(dir.path() + "/" + ProgramName());
    {
        // Has no owner, so it dies at the end of this block while the application and its main
        // window live on.
        FormPtr other = makeForm("frmWiFiList");
        other->Show();
        other->SetBounds(68, 79, 400, 300);
    }
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(stored(base + "\\frmWiFiList", formsr_value::Left), "68");
    EXPECT_FALSE(app->Terminated());
}

// A handler after the store's refuses the close: what the store saved goes to the file at once.
TEST_F(QxFormSRTest, ACloseRefusedAfterTheStoreSavedWritesAtOnce)
{
    auto app = std::make_unique<TApplication>();
    Form1* main = nullptr;
    app->CreateForm(main);
    TFormHook refusing;
    // Refuses the close after the store's hook has saved. In contrast, a refusal by the form's own
    // OnCloseQuery comes before the save and stores nothing.
    refusing.AfterCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    refusing.Hook(main);
    main->Show();
    main->SetBounds(33, 44, 520, 380);
    FileWrites writes(dir.path() + "/" + ProgramName());
    main->Close();
    EXPECT_FALSE(app->Terminated());
    // Polls for the write, which need not have happened by the time Close() returns.
    EXPECT_TRUE(testenv::waitUntil([&] { return writes.count() == 1; })) << "the refused close saves";
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Left), "33");
    main->SetBounds(35, 44, 520, 380);
    refusing.Unhook();
    main->Close(); // now allowed
    EXPECT_TRUE(app->Terminated());
    app.reset();
    // One write for the refused close and one for the accepted close together with the destruction
    // that follows it.
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(stored(base + "\\Form1", formsr_value::Left), "35");
}

// A close that cannot save says so once, not once per value.
TEST_F(QxFormSRTest, ACloseThatCannotSaveSaysSoOnce)
{
    testenv::writeFile(dir.file("blocked"), "");
    testenv::ScopedEnv blocked("XDG_CONFIG_HOME", dir.file("blocked"));
    testing::internal::CaptureStderr();
    {
        auto app = std::make_unique<TApplication>();
        Form1* main = nullptr;
        SecondWindow* second = nullptr;
        app->CreateForm(main);
        app->CreateForm(second);
        // These two saves come on top of the bounds of both windows, so many single failures fall
        // into one close.
        main->OnClose = [&](TObject*, TCloseAction&) {
            main->QxFormSR1->SaveRegINI("ip_addr", "10.0.0.2");
            main->QxFormSR1->SaveRegINI("port", "8899");
        };
        main->Show();
        second->Show();
        main->Close();
    }
    // Read only after the block has destroyed the application, so complaints made during
    // destruction would be counted too.
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("settings cannot be saved"), std::string::npos) << message;
}

} // namespace

namespace {

// A session whose settings cannot be saved: the picker's choice (three values) and the close each
// fail, yet the program says so once, and the values read back for the rest of the session.
TEST_F(QxFormSRTest, ASessionThatCannotSaveSaysSoOnceAndKeepsItsValues)
{
    testenv::writeFile(dir.file("blocked"), "");
    testenv::ScopedEnv blocked("XDG_CONFIG_HOME", dir.file("blocked"));
    testing::internal::CaptureStderr();
    {
        auto app = std::make_unique<TApplication>();
        Form1* main = nullptr;
        app->CreateForm(main);
        main->Show();
        // Each save reports its own failure to the caller, even though the message on stderr
        // appears only once.
        EXPECT_FALSE(main->QxFormSR1->SaveRegINI("ip_addr", "10.0.0.2"));
        EXPECT_FALSE(main->QxFormSR1->SaveRegINI("port", "8899"));
        EXPECT_FALSE(main->QxFormSR1->SaveRegINI("ip_name", "kitchen clock"));
        EXPECT_EQ(main->QxFormSR1->ReadRegINI("ip_addr", ""), "10.0.0.2");
        // Saved as the text "8899" and read as a number, so values held in memory follow the same
        // type rules as stored ones.
        EXPECT_EQ(main->QxFormSR1->ReadRegINI("port", 0), 8899);
        EXPECT_EQ(main->QxFormSR1->ReadRegINI("ip_name", "IP address"), "kitchen clock");
        main->Close();
    }
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("settings cannot be saved"), std::string::npos) << message;
}

} // namespace
