#include "CustomizerFuzz.h"

#include "platform/classes/Log.h"

#include <QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv); // the toolbar's controls are widgets
    plat::SetLogLevel(plat::TLogLevel::Error); // skipped entries are reported as warnings
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCustomizerLayout(data, size);
    return 0;
}
