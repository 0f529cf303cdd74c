// Run-time loaders of the theming and composition libraries: on this platform both are absent
// and every wrapper gives its "absent" answer; with a fake library the loading rules show.
#include "ui/foundation/DizDWM.h"
#include "ui/foundation/DizTBXPVS.h"
#include "ui/foundation/RuntimeLibraries.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// A fake set of libraries: named libraries with named functions, and a log of what was asked.
class FakeLibraries : public TRuntimeLibraries {
public:
    // Every request is logged, including those that fail, so the size of loads counts attempts and
    // not successes. An unknown name gives 0, which the loaders take as an absent library.
    HMODULE LoadLibrary(const std::string& name) override
    {
        loads.push_back(name);
        auto it = handles.find(name);
        return it == handles.end() ? 0 : it->second;
    }
    // The log keeps the order of the requests, which lets a test compare it with the list of
    // function names. A function that was not registered gives a null pointer.
    void* GetProcAddress(HMODULE module, const std::string& name) override
    {
        lookups.push_back(name);
        auto it = functions.find({ module, name });
        return it == functions.end() ? nullptr : it->second;
    }
    void FreeLibrary(HMODULE module) override { frees.push_back(module); }

    // Names are matched exactly, case included, so a test has to register a library under the
    // spelling its loader asks for.
    std::map<std::string, HMODULE> handles;
    // The key holds the module as well as the name, so a lookup with the wrong module handle finds
    // nothing.
    std::map<std::pair<HMODULE, std::string>, void*> functions;
    std::vector<std::string> loads, lookups;
    std::vector<HMODULE> frees;
};

// Puts a fake in place for one scope and undoes everything at its end, even when an assertion
// leaves the test early. Declare it after the fake, so that it is destroyed first and the fake
// still exists while the libraries are released.
struct Installed {
    explicit Installed(TRuntimeLibraries* fake) { SetRuntimeLibraries(fake); }
    ~Installed()
    {
        // The count may be above one, so one release might not be enough. This and FreeDwmApi run
        // before the fake is withdrawn, because the handles being freed came from it.
        while (UxThemeReferenceCount() > 0 || UxThemeLoaded())
            ReleaseUxTheme();
        FreeDwmApi();
        SetRuntimeLibraries(nullptr);
    }
};

// A global, because the fake function is called through a plain function pointer and cannot carry
// state of its own. Tests set it before each call.
std::int32_t gComposition = 1;
HRESULT FakeCompositionEnabled(std::int32_t* enabled)
{
    *enabled = gComposition;
    return S_OK;
}

HRESULT FakeExtendFrame(plat::HWND, const MARGINS* m)
{
    // Only a top margin of 7 succeeds, so S_OK also proves that the caller's margins reached the
    // library function.
    return m->cyTopHeight == 7 ? S_OK : E_NOTIMPL;
}

HTHEME FakeOpenThemeData(plat::HWND, const char16_t* classes)
{
    // The handle 42 comes back only for a class list starting with a wide W, which shows that the
    // narrow "WINDOW" was converted on its way here.
    return classes && classes[0] == u'W' ? 42 : 0;
}

// Serves only as a non-null address. Its signature does not match the theming functions, so no
// test may call a wrapper that would reach it.
void FakeAny() { }

} // namespace

TEST(DizLoaders, WithoutTheLibrariesEveryWrapperAnswersAbsent)
{
    // The unit's start-up already tried the theming library.
    EXPECT_FALSE(UxThemeLoaded());
    // A load that found no library must not leave a reference behind.
    EXPECT_EQ(UxThemeReferenceCount(), 0);
    for (const char* name : kUxThemeFunctionNames)
        EXPECT_EQ(UxThemeEntryPoint(name), nullptr) << name;
    LoadUxTheme();
    EXPECT_FALSE(UxThemeLoaded());

    // The outputs start with recognisable values, so the checks after the table can tell an
    // untouched variable from one that was overwritten.
    bool enabled = true;
    plat::LRESULT result = 5;
    MARGINS margins;
    DTTOPTS options;
    LOGFONTW font;
    // The answers are widened to 64 bits so that booleans, result codes and handles fit in one
    // table.
    struct Row {
        const char* name;
        std::int64_t got, expected;
    } rows[] = {
        { "IsDwmCompositionOn", IsDwmCompositionOn(), 0 },
        { "DwmIsCompositionEnabled", DwmIsCompositionEnabled(enabled), E_NOTIMPL },
        { "DwmExtendFrameIntoClientArea", DwmExtendFrameIntoClientArea(1, margins), E_NOTIMPL },
        { "DwmDefWindowProc", DwmDefWindowProc(1, 0x84, 0, 0, result), 0 },
        { "DrawThemeTextEx", DrawThemeTextEx(1, nullptr, 0, 0, u"x", 1, 0, nullptr, options), E_NOTIMPL },
        { "OpenThemeData", static_cast<std::int64_t>(OpenThemeData(1, "WINDOW")), 0 },
        { "CloseThemeData", CloseThemeData(1), E_NOTIMPL },
        { "GetThemeSysFont", GetThemeSysFont(1, 805, font), E_NOTIMPL },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
    EXPECT_TRUE(enabled); // not written when the function is absent
    EXPECT_EQ(result, 5);
    // Releasing something that was never loaded must keep the count at 0 and not take it below.
    ReleaseUxTheme();
    EXPECT_EQ(UxThemeReferenceCount(), 0);
}

TEST(DizLoaders, ThemingLibraryResolvesItsFunctionsInOrderAndReleasesOnce)
{
    FakeLibraries fake;
    fake.handles["UXTHEME.DLL"] = 100;
    for (const char* name : kUxThemeFunctionNames)
        fake.functions[{ 100, name }] = reinterpret_cast<void*>(&FakeAny);
    // This has to follow the loop, which would otherwise put the placeholder address back over the
    // working function.
    fake.functions[{ 100, "OpenThemeData" }] = reinterpret_cast<void*>(&FakeOpenThemeData);
    Installed installed(&fake);

    LoadUxTheme();
    ASSERT_TRUE(UxThemeLoaded());
    EXPECT_EQ(UxThemeReferenceCount(), 1);
    // The sizes are compared first, so the loop can index both lists safely and an extra or
    // missing lookup is caught as well.
    ASSERT_EQ(fake.lookups.size(), kUxThemeFunctionNames.size());
    for (size_t i = 0; i < fake.lookups.size(); ++i)
        EXPECT_EQ(fake.lookups[i], kUxThemeFunctionNames[i]);
    EXPECT_EQ(OpenThemeData(1, "WINDOW"), 42u);
    LoadUxTheme(); // already loaded: nothing more
    EXPECT_EQ(fake.loads.size(), 1u);

    // Without "DrawThemeTextEx" (an older system) the wrapper answers E_NOTIMPL every time.
    DTTOPTS options;
    EXPECT_EQ(DrawThemeTextEx(1, nullptr, 0, 0, u"x", 1, 0, nullptr, options), E_NOTIMPL);
    EXPECT_EQ(DrawThemeTextEx(1, nullptr, 0, 0, u"x", 1, 0, nullptr, options), E_NOTIMPL);

    ReleaseUxTheme();
    // The second release finds nothing loaded. The single entry in frees shows that the handle was
    // not freed twice.
    ReleaseUxTheme();
    EXPECT_EQ(fake.frees, std::vector<HMODULE> { 100 });
    EXPECT_EQ(UxThemeReferenceCount(), 0);
    EXPECT_FALSE(UxThemeLoaded());
    EXPECT_EQ(UxThemeEntryPoint("OpenThemeData"), nullptr);
}

TEST(DizLoaders, ALoadedThemingLibraryMissingAFunctionFailsItsStartUp)
{
    FakeLibraries fake;
    fake.handles["UXTHEME.DLL"] = 200;
    // One name is left out, so the library itself loads but cannot be resolved completely. That is
    // an error, unlike a missing library, which is accepted quietly.
    for (const char* name : kUxThemeFunctionNames)
        if (std::string(name) != "GetThemeIntList")
            fake.functions[{ 200, name }] = reinterpret_cast<void*>(&FakeAny);
    Installed installed(&fake);
    EXPECT_THROW(LoadUxTheme(), plat::Exception);

    FakeLibraries tooLow;
    tooLow.handles["UXTHEME.DLL"] = 31; // below 32: a failed load
    SetRuntimeLibraries(&tooLow);
    // Drops whatever the failed start-up left behind, so the next load really asks the new fake
    // instead of stopping at "already loaded".
    ReleaseUxTheme();
    LoadUxTheme();
    EXPECT_FALSE(UxThemeLoaded());
}

TEST(DizLoaders, CompositionLibraryIsLoadedOnFirstUseAndFunctionsTriedAgain)
{
    FakeLibraries fake;
    fake.handles["DWMAPI.DLL"] = 300;
    fake.functions[{ 300, "DwmIsCompositionEnabled" }] = reinterpret_cast<void*>(&FakeCompositionEnabled);
    Installed installed(&fake);

    gComposition = 1;
    EXPECT_TRUE(IsDwmCompositionOn());
    gComposition = 0;
    EXPECT_FALSE(IsDwmCompositionOn());
    // Both calls shared one load, although the composition state was asked for anew each time.
    EXPECT_EQ(fake.loads.size(), 1u);

    MARGINS margins;
    margins.cyTopHeight = 7;
    // The library is loaded here but lacks this function, which gives the same answer as a missing
    // library.
    EXPECT_EQ(DwmExtendFrameIntoClientArea(1, margins), E_NOTIMPL);
    fake.functions[{ 300, "DwmExtendFrameIntoClientArea" }] = reinterpret_cast<void*>(&FakeExtendFrame);
    EXPECT_EQ(DwmExtendFrameIntoClientArea(1, margins), S_OK); // looked up again, found now
    FreeDwmApi();
    EXPECT_EQ(fake.frees, std::vector<HMODULE> { 300 });
}
