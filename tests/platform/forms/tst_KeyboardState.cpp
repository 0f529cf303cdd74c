/*
 * Checks two sources of the lock key states: a folder of LED entries and the keyboard state of an
 * X display. The LED tests write small brightness files into a temporary folder and ask the
 * service about them. The X test starts its own Xvfb, points DISPLAY at it, changes the lock
 * modifiers over a separate connection and waits until the service reports them.
 */
#include "platform/forms/KeyboardState.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <dlfcn.h>

#include <filesystem>

using namespace plat;

namespace {

// Can be called again for the same LED: the folder may already exist and the file is written anew.
// A brightness of 1 is stored as "1" and a newline.
void SetLed(const testenv::TempDir& root, const std::string& led, int brightness)
{
    std::filesystem::create_directories(root.file(led));
    testenv::writeFile(root.file(led + "/brightness"), std::to_string(brightness) + "\n");
}

} // namespace

TEST(LedKeyboardState, ReadsEachLockKeyFromItsLed)
{
    testenv::TempDir root;
    SetLed(root, "input3::capslock", 1);
    SetLed(root, "input3::numlock", 0);
    SetLed(root, "input3::scrolllock", 0);
    SetLed(root, "phy0-led", 1); // not a keyboard LED
    auto state = CreateLedKeyboardState(root.path());
    EXPECT_TRUE(state->IsToggled(TLockKey::lkCapsLock));
    EXPECT_FALSE(state->IsToggled(TLockKey::lkNumLock));
    EXPECT_FALSE(state->IsToggled(TLockKey::lkScrollLock));

    // The same state object has to see the rewritten files, so values remembered from its creation
    // would fail here.
    SetLed(root, "input3::capslock", 0);
    SetLed(root, "input3::scrolllock", 1);
    EXPECT_FALSE(state->IsToggled(TLockKey::lkCapsLock));
    EXPECT_TRUE(state->IsToggled(TLockKey::lkScrollLock));
}

TEST(LedKeyboardState, AnyKeyboardLitCountsAndMissingFolderReadsOff)
{
    testenv::TempDir root;
    SetLed(root, "input3::numlock", 0);
    SetLed(root, "input7::numlock", 1); // a second keyboard
    // One keyboard's LED is off and the other's is on, and the key counts as toggled: the LEDs are
    // joined by "or".
    EXPECT_TRUE(CreateLedKeyboardState(root.path())->IsToggled(TLockKey::lkNumLock));
    EXPECT_FALSE(CreateLedKeyboardState(root.file("absent"))->IsToggled(TLockKey::lkNumLock));
}

// Unlike the LED service, which is an object even for an absent folder, this one can be null, so
// callers must check it.
TEST(XkbKeyboardState, NoDisplayGivesNoService)
{
    testenv::ScopedEnv display("DISPLAY", "");
    EXPECT_EQ(CreateXkbKeyboardState(), nullptr);
}

// Against a private X server: lock modifiers set through the keyboard extension show up as the
// service's toggle states.
TEST(XkbKeyboardState, FollowsTheLockModifiersOfTheDisplay)
{
    if (!testenv::haveProgram("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        GTEST_SKIP() << "libX11 is not available";
    QProcess server;
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so parallel runs do not collide.
    server.start("Xvfb", { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24" });
    ASSERT_TRUE(server.waitForStarted(5000));
    std::string number;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            server.waitForReadyRead(50);
            number += server.readAllStandardOutput().trimmed().toStdString();
            return !number.empty();
        },
        std::chrono::seconds(10)))
        << "Xvfb gave no display number";
    // The number read was trimmed of its newline, so 5 becomes ":5". DISPLAY must be set before
    // the service is created, since it is given no display name.
    const std::string name = ":" + number;
    testenv::ScopedEnv display("DISPLAY", name);

    auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
    auto lockModifiers
        = reinterpret_cast<int (*)(void*, unsigned, unsigned, unsigned)>(dlsym(x11, "XkbLockModifiers"));
    auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
    ASSERT_TRUE(openDisplay && closeDisplay && lockModifiers && sync);
    void* dpy = openDisplay(name.c_str());
    ASSERT_NE(dpy, nullptr);
    constexpr unsigned kUseCoreKbd = 0x0100, kLockMask = 1u << 1, kMod2Mask = 1u << 4;

    auto state = CreateXkbKeyboardState();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->IsToggled(TLockKey::lkCapsLock));
    EXPECT_FALSE(state->IsToggled(TLockKey::lkNumLock));

    // The third argument says which modifiers to change, the fourth their new values: Lock goes on
    // and Mod2 off. The second call swaps them, so Caps Lock is cleared as well as Num Lock set.
    lockModifiers(dpy, kUseCoreKbd, kLockMask | kMod2Mask, kLockMask);
    // Sends the buffered request and waits until the server has handled it; without it the change
    // could stay in this client's buffer.
    sync(dpy, 0);
    EXPECT_TRUE(testenv::waitUntil([&] { return state->IsToggled(TLockKey::lkCapsLock); }));
    EXPECT_FALSE(state->IsToggled(TLockKey::lkNumLock));

    lockModifiers(dpy, kUseCoreKbd, kLockMask | kMod2Mask, kMod2Mask);
    sync(dpy, 0);
    EXPECT_TRUE(testenv::waitUntil([&] { return !state->IsToggled(TLockKey::lkCapsLock); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return state->IsToggled(TLockKey::lkNumLock); }));
    EXPECT_FALSE(state->IsToggled(TLockKey::lkScrollLock));

    // Both users of the display go before the server, because Xlib by default ends the process
    // when a connection breaks. The library is closed last, since closeDisplay lives in it.
    state.reset();
    closeDisplay(dpy);
    server.terminate();
    server.waitForFinished(5000);
    dlclose(x11);
}
