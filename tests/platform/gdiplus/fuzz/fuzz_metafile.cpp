/*
 * Connects libFuzzer to FuzzMetafile, with one Qt application started before the first input.
 */
#include "MetafileFuzz.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Set before the application is built, which reads it; no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMetafile(data, size);
    return 0;
}
