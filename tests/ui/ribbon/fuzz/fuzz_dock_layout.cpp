#include "DockLayoutFuzz.h"

#include "platform/classes/Log.h"

#include <QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv); // dock panels and toolbars are widgets
    plat::SetLogLevel(plat::TLogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDockLayout(data, size);
    return 0;
}
