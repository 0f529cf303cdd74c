/*
 * Answers whether a lock key is on from one of two sources. SystemKeyboardState tries the X
 * display first: CreateXkbKeyboardState hands out its object only when Open has loaded the
 * library, connected and got an answer to a trial query. On null the LED reader takes its place.
 * The choice is made once and kept for the life of the process, while each IsToggled call asks its
 * source anew.
 */
#include "platform/forms/KeyboardState.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace plat {

namespace {

// The few Xlib calls needed, loaded at run time so the program does not depend on Xlib when it
// runs without an X display.
class XkbKeyboardState : public IKeyboardState {
public:
    // Also runs after an Open that stopped half way, so each handle is tested first. The display
    // closes before the library, because FCloseDisplay points into the library's code.
    ~XkbKeyboardState() override
    {
        if (FDisplay && FCloseDisplay)
            FCloseDisplay(FDisplay);
        if (FLibrary)
            dlclose(FLibrary);
    }

    // Must succeed before IsToggled is called, which uses the pointers and atoms unchecked. On
    // failure, what was acquired so far stays in the fields for the destructor to release.
    bool Open()
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return false;
        FLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!FLibrary)
            return false;
        auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(FLibrary, "XOpenDisplay"));
        FCloseDisplay = reinterpret_cast<int (*)(void*)>(dlsym(FLibrary, "XCloseDisplay"));
        FInternAtom
            = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(FLibrary, "XInternAtom"));
        FGetNamedIndicator = reinterpret_cast<int (*)(void*, unsigned long, int*, int*, void*, int*)>(
            dlsym(FLibrary, "XkbGetNamedIndicator"));
        if (!openDisplay || !FCloseDisplay || !FInternAtom || !FGetNamedIndicator)
            return false;
        FDisplay = openDisplay(display);
        if (!FDisplay)
            return false;
        // The indicator names of the standard keymaps.
        FAtoms[0] = FInternAtom(FDisplay, "Caps Lock", 0);
        FAtoms[1] = FInternAtom(FDisplay, "Num Lock", 0);
        FAtoms[2] = FInternAtom(FDisplay, "Scroll Lock", 0);
        int state = 0;
        // A server without the keyboard extension answers no indicator at all.
        return FGetNamedIndicator(FDisplay, FAtoms[0], nullptr, &state, nullptr, nullptr) != 0;
    }

    bool IsToggled(TLockKey Key) override
    {
        int state = 0;
        const unsigned long atom = FAtoms[static_cast<int>(Key)];
        // The call's result tells whether the indicator was found and state whether it is lit, so
        // an indicator the server does not know reads as off.
        return FGetNamedIndicator(FDisplay, atom, nullptr, &state, nullptr, nullptr) != 0 && state != 0;
    }

private:
    void* FLibrary = nullptr;
    void* FDisplay = nullptr;
    int (*FCloseDisplay)(void*) = nullptr;
    unsigned long (*FInternAtom)(void*, const char*, int) = nullptr;
    int (*FGetNamedIndicator)(void*, unsigned long, int*, int*, void*, int*) = nullptr;
    // Indexed by the value of TLockKey, so Open must fill it in the enum's order.
    unsigned long FAtoms[3] = {};
};

class LedKeyboardState : public IKeyboardState {
public:
    explicit LedKeyboardState(std::string root)
        : FRoot(std::move(root))
    {
    }

    // Scans the directory on each call, so keyboards may come and go. For Caps Lock an entry
    // "input3::capslock" matches; a brightness of 1 answers true at once, a 0 moves on to the next
    // entry. A root that cannot be opened sets ec and gives an empty loop, thus false.
    bool IsToggled(TLockKey Key) override
    {
        static const char* const suffixes[] = { "::capslock", "::numlock", "::scrolllock" };
        const std::string suffix = suffixes[static_cast<int>(Key)];
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(FRoot, ec)) {
            const std::string name = entry.path().filename().string();
            // The length test comes first, as the subtraction below would wrap around for a name
            // shorter than the suffix.
            if (name.size() < suffix.size()
                || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            std::ifstream in(entry.path() / "brightness");
            int brightness = 0;
            if (in >> brightness && brightness > 0)
                return true;
        }
        return false;
    }

private:
    std::string FRoot;
};

} // namespace

std::unique_ptr<IKeyboardState> CreateXkbKeyboardState()
{
    auto state = std::make_unique<XkbKeyboardState>();
    if (!state->Open())
        return nullptr;
    return state;
}

std::unique_ptr<IKeyboardState> CreateLedKeyboardState(const std::string& LedRoot)
{
    return std::make_unique<LedKeyboardState>(LedRoot);
}

std::shared_ptr<IKeyboardState> SystemKeyboardState()
{
    // Threads that arrive during the first call wait until the choice is made.
    static std::once_flag once;
    static std::shared_ptr<IKeyboardState> state;
    std::call_once(once, [] {
        state = CreateXkbKeyboardState();
        if (!state)
            state = CreateLedKeyboardState();
    });
    return state;
}

} // namespace plat
