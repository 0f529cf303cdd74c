#include "DockLayoutFuzz.h"

#include "platform/classes/Log.h"

#include <QApplication>

#include <cstdlib>

// The dock panels and toolbars that apply a parsed layout (fuzz_dock_layout reads it without them).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv); // panels and toolbars are widgets
    plat::SetLogLevel(plat::TLogLevel::Error); // skipped entries are reported as warnings
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDockLayout(data, size);
    return 0;
}
