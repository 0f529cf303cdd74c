// Office-theme detection from a private registry file, the XP colour variant through a fake
// theming library, and the theme-change notifier watching the registry.
#include "ui/foundation/DizOfficeHint.h"
#include "ui/foundation/DizTBXPVS.h"
#include "ui/foundation/RuntimeLibraries.h"

#include "TestEnv.h"
#include "platform/forms/Form.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace plat;

namespace {

// A registry of its own for each test: the program's store lives under XDG_CONFIG_HOME.
struct PrivateRegistry {
    // The directory must be declared before the variable, whose initialiser uses its path.
    // Destruction runs the other way round, so the variable goes while the directory still exists.
    testenv::TempDir dir;
    testenv::ScopedEnv env { "XDG_CONFIG_HOME", dir.path() };

    // A failed ASSERT in this helper returns from the helper only. The test carries on and fails
    // again at its own checks.
    void SetInteger(const std::string& key, const std::string& name, int value)
    {
        TRegistry reg;
        // A fresh private registry has no keys, so the second argument has to allow the key to be
        // created.
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteInteger(name, value);
    }
    // Stores a value of text type, which is needed to show that a number written as text is not
    // accepted as a theme.
    void SetString(const std::string& key, const std::string& name, const std::string& value)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString(name, value);
    }
    // Creates a key without values, for code that looks only at whether the key is there.
    void MakeKey(const std::string& key)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
    }
};

// Ends with a separator, so a version such as "16.0\\Common" can be appended directly.
const std::string kOffice = "Software\\Microsoft\\Office\\";

} // namespace

TEST(DizOfficeHint, ThemeFromTheNewestOfficeValueOrTheDefault)
{
    struct Write {
        // The value name depends on the version: the rows use "Theme" for 12.0 and 14.0, and "UI
        // Theme" for 15.0 and 16.0.
        std::string version, name;
        int value;
    };
    // An unknown number differs from no number. With 7 under 14.0 the answer is ot2003Blue, while
    // an empty registry gives ot2003Classic. A key that lacks the value does not end the search,
    // which goes on to the older version.
    struct Row {
        const char* name;
        std::vector<Write> writes;
        TOfficeTheme expected;
    } rows[] = {
        { "nothing at all", {}, TOfficeTheme::ot2003Classic },
        { "2010 black", { { "14.0", "Theme", 3 } }, TOfficeTheme::ot2010Black },
        { "2010 unknown value", { { "14.0", "Theme", 7 } }, TOfficeTheme::ot2003Blue },
        { "2007 silver", { { "12.0", "Theme", 2 } }, TOfficeTheme::ot2007Silver },
        { "2007 blue", { { "12.0", "Theme", 1 } }, TOfficeTheme::ot2007Blue },
        { "2013 white", { { "15.0", "UI Theme", 0 } }, TOfficeTheme::ot2013White },
        { "2013 silver", { { "15.0", "UI Theme", 1 } }, TOfficeTheme::ot2013Silver },
        { "2013 grey", { { "15.0", "UI Theme", 2 } }, TOfficeTheme::ot2013Gray },
        { "2016 colourful counts as white", { { "16.0", "UI Theme", 0 } }, TOfficeTheme::ot2016White },
        { "2016 white", { { "16.0", "UI Theme", 3 } }, TOfficeTheme::ot2016White },
        { "2016 black", { { "16.0", "UI Theme", 2 } }, TOfficeTheme::ot2016Black },
        { "2016 grey", { { "16.0", "UI Theme", 5 } }, TOfficeTheme::ot2016Gray },
        { "2016 decides over 2013", { { "15.0", "UI Theme", 1 }, { "16.0", "UI Theme", 5 } },
            TOfficeTheme::ot2016Gray },
        { "a 2010 key without value goes on to 2007", { { "14.0", "Other", 1 }, { "12.0", "Theme", 3 } },
            TOfficeTheme::ot2007Black },
    };
    for (const Row& r : rows) {
        // Made inside the loop, so that values written for one row cannot decide the next.
        PrivateRegistry registry;
        for (const Write& w : r.writes)
            registry.SetInteger(kOffice + w.version + "\\Common", w.name, w.value);
        EXPECT_EQ(GetOfficeTheme(), r.expected) << r.name;
    }
    PrivateRegistry typed;
    // As an integer, 5 would give ot2016Gray. The classic answer shows that the type of the value
    // is checked and the text is not converted.
    typed.SetString(kOffice + "16.0\\Common", "UI Theme", "5"); // not an integer: no value
    EXPECT_EQ(GetOfficeTheme(), TOfficeTheme::ot2003Classic);
    TRegistry reg;
    // A value of the wrong type and a missing key both read as -1. Zero could not signal this,
    // since 0 is a valid theme number.
    EXPECT_EQ(ReadOfficeUIThemeValue(reg, kOffice + "16.0\\Common"), -1);
    EXPECT_EQ(ReadOfficeThemeValue(reg, kOffice + "99.0\\Common"), -1);
}

TEST(DizOfficeHint, VersionIndexFromThePresenceKeys)
{
    // The newest version present decides, whatever order the keys were made in: 12.0 and 16.0
    // together give 4. Version 11.0 alone gives 0, the same as no Office at all.
    struct Row {
        std::vector<std::string> versions;
        int expected;
    } rows[] = { { {}, 0 }, { { "11.0" }, 0 }, { { "12.0" }, 1 }, { { "14.0" }, 2 },
        { { "15.0", "12.0" }, 3 }, { { "12.0", "16.0" }, 4 } };
    for (const Row& r : rows) {
        PrivateRegistry registry;
        // Presence is judged by the General subkey, while the theme value lies one level up in
        // Common.
        for (const std::string& v : r.versions)
            registry.MakeKey(kOffice + v + "\\Common\\General");
        EXPECT_EQ(GetOfficeVersionIndex(), r.expected) << r.versions.size();
    }
}

namespace {

// Offers just the two functions that the colour variant needs. They are static because the loader
// calls them as plain function pointers, so the state they report has to be static too.
class FakeUxTheme : public TRuntimeLibraries {
public:
    HMODULE LoadLibrary(const std::string& name) override
    {
        // The name is expected in lower case here, unlike the "UXTHEME.DLL" that LoadUxTheme asks
        // for.
        return present && name == "uxtheme.dll" ? 77 : 0;
    }
    void* GetProcAddress(HMODULE, const std::string& name) override
    {
        if (name == "IsThemeActive")
            return reinterpret_cast<void*>(&IsThemeActive);
        if (name == "GetCurrentThemeName")
            return reinterpret_cast<void*>(&CurrentThemeName);
        return nullptr;
    }
    void FreeLibrary(HMODULE) override { ++frees; }

    static std::int32_t IsThemeActive() { return active; }
    static HRESULT CurrentThemeName(char16_t* file, int, char16_t* color, int colorMax, char16_t*, int)
    {
        file[0] = 0;
        const std::u16string c = GdipWideText(colour);
        // At most colorMax - 1 characters are copied, which leaves room for the terminator. With
        // "Metallic" and a colorMax of 5, min(8, 4) copies "Meta" and the next line puts the zero
        // at index 4.
        std::copy(c.begin(), c.begin() + std::min<int>(static_cast<int>(c.size()), colorMax - 1), color);
        color[std::min<int>(static_cast<int>(c.size()), colorMax - 1)] = 0;
        return S_OK;
    }

    bool present = true;
    int frees = 0;
    // Shared by all instances and kept between calls, so a test must set both values before each
    // question.
    static inline std::int32_t active = 1;
    static inline std::string colour;
};

} // namespace

TEST(DizOfficeHint, VisualStyleVariantWhenNoOfficeAnswers)
{
    FakeUxTheme fake;
    SetRuntimeLibraries(&fake);
    struct Row {
        bool present;
        int active;
        const char* colour;
        int variant;
        TOfficeTheme theme;
    } rows[] = {
        { true, 1, "NormalColor", 1, TOfficeTheme::ot2003Blue },
        { true, 1, "HomeStead", 2, TOfficeTheme::ot2003Olive },
        { true, 1, "Metallic", 3, TOfficeTheme::ot2003Silver },
        { true, 1, "Aero", 0, TOfficeTheme::ot2003Classic },
        { true, 0, "NormalColor", 0, TOfficeTheme::ot2003Classic },
        { false, 1, "NormalColor", 0, TOfficeTheme::ot2003Classic },
    };
    // One empty registry serves all rows. With no Office value to find, GetOfficeTheme falls back
    // on the visual style, which is what the theme column checks.
    PrivateRegistry registry;
    for (const Row& r : rows) {
        // The state changes between rows while the same fake stays installed, so an answer
        // remembered from an earlier row would fail here.
        fake.present = r.present;
        FakeUxTheme::active = r.active;
        FakeUxTheme::colour = r.colour;
        EXPECT_EQ(GetXPThemeVariant(), r.variant) << r.colour << r.active << r.present;
        EXPECT_EQ(GetOfficeTheme(), r.theme) << r.colour;
    }
    EXPECT_GT(fake.frees, 0); // loaded for the call only
    SetRuntimeLibraries(nullptr);
    EXPECT_EQ(GetXPThemeVariant(), 0);
}

TEST(DizOfficeHint, HandleListOperations)
{
    // The list is 5, 7, 5 after the additions and 5, 9, 7, 5 after the insertion. Duplicates are
    // kept.
    THandleList list;
    list.Add(5);
    list.Add(7);
    list.Add(5);
    list.Insert(1, 9);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetInteger(1), 9);
    // Leaves 9, 7, 5.
    list.DeleteValue(5); // the first one only
    EXPECT_EQ(list.GetInteger(0), 9);
    EXPECT_TRUE(list.HasValue(5));
    // Deleting a value that is not in the list changes nothing.
    list.DeleteValue(42);
    // Delete takes an index, not a value. It removes the 9 and leaves 7, 5, and the next line
    // turns that into 8, 5.
    list.Delete(0);
    list.SetInteger(0, 8);
    EXPECT_EQ(list.GetInteger(0), 8);
    EXPECT_FALSE(list.HasValue(7));
    // An index past the end is ignored, so the count stays at 2.
    list.Delete(10);
    EXPECT_EQ(list.Count(), 2);
}

TEST(DizOfficeHint, MonitorFilterDefaultAndAMissingKey)
{
    PrivateRegistry registry;
    TRegMonitorThread monitor;
    EXPECT_EQ(monitor.Filter(), 15);
    monitor.SetFilter(4);
    EXPECT_EQ(monitor.Filter(), 4);
    // The private registry never had this key, so the thread fails as soon as it tries to open it.
    monitor.SetKey(kOffice + "16.0\\Common");
    monitor.Start();
    // The error text is set by the thread, so it may be read only after the thread has ended.
    monitor.WaitFor();
    EXPECT_EQ(monitor.FatalException(), "Unable to open registry key " + kOffice + "16.0\\Common");
}

TEST(DizOfficeHint, WithoutOfficeTheNotifierHasNoThreadAndIsMadeOnce)
{
    PrivateRegistry registry;
    TForm owner(nullptr);
    TThemeNotifier* notifier = GetThemeNotifier(&owner);
    ASSERT_NE(notifier, nullptr);
    // With no Office key there is nothing to watch, so the notifier exists without a thread.
    // Callers have to expect a null pointer here.
    EXPECT_EQ(notifier->RegMonitorThread, nullptr);
    // Registering a window must work without a thread too. The number is only stored, and no such
    // window was created.
    notifier->RegisterWindow(12345);
    TForm other(nullptr);
    // The instance is shared by the whole process, so the second caller gets the first notifier
    // and its own form does not become the owner.
    EXPECT_EQ(GetThemeNotifier(&other), notifier);
    delete notifier; // clears the process-wide instance
    TThemeNotifier* fresh = GetThemeNotifier(&other);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Owner(), &other);
    delete fresh;
}

TEST(DizOfficeHint, ThemeChangeReachesEachRegisteredWindowOnce)
{
    PrivateRegistry registry;
    const std::string themeKey = kOffice + "16.0\\Common";
    // The General key marks version 16.0 as present, which makes the notifier start a thread. The
    // value below is the theme it starts from.
    registry.MakeKey(themeKey + "\\General");
    registry.SetInteger(themeKey, "UI Theme", 0);

    std::map<HWND, int> received;
    std::map<HWND, std::string> keyNames;
    // The handler is built before AllocateHWnd returns, when the handle is not known yet. It
    // therefore takes the address of the variable and reads the handle when a message arrives.
    auto counter = [&](HWND* self) {
        return [&, self](TMessage& m) {
            if (m.Msg != WM_OFFICETHEMECHANGED)
                return;
            ++received[*self];
            EXPECT_EQ(m.WParam, static_cast<WPARAM>(HKEY_CURRENT_USER));
            // LParam carries the address of UTF-16 text. It is turned into a string at once, so
            // nothing depends on the pointer after the handler returns.
            keyNames[*self] = GdipUtf8Text(reinterpret_cast<const char16_t*>(m.LParam));
        };
    };
    HWND a = 0, b = 0;
    a = AllocateHWnd(counter(&a));
    b = AllocateHWnd(counter(&b));

    // Held by a smart pointer so that the form, and the notifier with it, can be destroyed while
    // both windows still exist.
    auto owner = std::make_unique<TForm>(nullptr);
    TThemeNotifier* notifier = GetThemeNotifier(owner.get());
    ASSERT_NE(notifier->RegMonitorThread, nullptr);
    // The notifier narrows the filter from the thread's default of 15.
    EXPECT_EQ(notifier->RegMonitorThread->Filter(), 4);
    int themeEvents = 0;
    notifier->OnOfficeThemeChange = [&](TObject* sender) {
        EXPECT_EQ(sender, notifier);
        ++themeEvents;
    };
    notifier->RegisterWindow(a);
    notifier->RegisterWindow(b);
    notifier->RegisterWindow(a); // once is enough
    // A write made before the thread is watching could go unnoticed, and the test would then wait
    // in vain.
    ASSERT_TRUE(testenv::waitUntil([&] { return notifier->RegMonitorThread->Watching(); }));

    registry.SetInteger(themeKey, "UI Theme", 5);
    // Waits until both windows and the event have been reached, since they need not be served at
    // the same moment. The exact counts are checked afterwards.
    ASSERT_TRUE(testenv::waitUntil([&] { return received[a] >= 1 && received[b] >= 1 && themeEvents >= 1; }));
    EXPECT_EQ(received[a], 1);
    EXPECT_EQ(received[b], 1);
    EXPECT_EQ(themeEvents, 1);
    EXPECT_EQ(keyNames[a], themeKey);
    EXPECT_EQ(GetOfficeTheme(), TOfficeTheme::ot2016Gray);

    notifier->UnRegisterWindow(b);
    registry.SetInteger(themeKey, "UI Theme", 2);
    ASSERT_TRUE(testenv::waitUntil([&] { return received[a] >= 2; }));
    // The wait above ends with the second message to the first window. This catches a late
    // duplicate, or a message to the window that was taken off the list.
    EXPECT_TRUE(testenv::staysQuiet([&] { return received[a] == 2 && received[b] == 1 && themeEvents == 2; }))
        << "nothing else may arrive";
    EXPECT_EQ(received[a], 2);
    EXPECT_EQ(received[b], 1);
    EXPECT_EQ(themeEvents, 2);

    // Has to come before the windows are released, so that no running thread can still send to
    // them.
    owner.reset(); // owns the notifier, which stops its thread
    DeallocateHWnd(a);
    DeallocateHWnd(b);
}
