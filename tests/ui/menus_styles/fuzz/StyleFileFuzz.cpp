/*
 * Loads the input into one styler, saves it, loads that file into a second styler and saves again.
 * The two saved files are compared, not the input, because the input may spell the same settings
 * differently. Two failures are accepted, a corrupt line on loading and a font name on saving, and
 * both end the run early.
 */
#include "StyleFileFuzz.h"

#include "FuzzInputs.h"

#include "ui/menus_styles/OfficeStyler.h"

#include "platform/classes/AtomicFile.h"
#include "platform/classes/SysUtils.h"

#include <string>
#include <unistd.h>

namespace {

const std::string& Folder()
{
    return testenv::fuzzScratchFolder("tessaly-fuzz-style");
}

} // namespace

void FuzzStyleFile(const uint8_t* data, size_t size)
{
    const std::string input = Folder() + "/input.txt";
    const std::string first = Folder() + "/first.txt";
    const std::string second = Folder() + "/second.txt";
    testenv::fuzzRequire(
        plat::WriteFileAtomically(input, std::string(reinterpret_cast<const char*>(data), size)).empty(),
        "write input");
    TZuzAdirAdoOfficeStyler styler(nullptr);
    try {
        styler.LoadFromFile(input);
    } catch (const plat::Exception& e) {
        testenv::fuzzRequire(
            std::string(e.what()).rfind("Corrupt file at line ", 0) == 0, "only a corrupt file fails");
        // The styler is new, so any other style would mean that part of the file was applied
        // before the error.
        testenv::fuzzRequire(styler.Style() == TToolBarStyle::bsCustom, "a failed load applies nothing");
        return;
    }
    // Turned off so that an installed Office theme can't change the style that is saved.
    styler.SetAutoThemeAdapt(false);
    try {
        styler.SaveToFile(first);
    } catch (const plat::Exception& e) {
        testenv::fuzzRequire(
            std::string(e.what()).rfind("Cannot save font name ", 0) == 0, "save fails on a face name only");
        return;
    }
    TZuzAdirAdoOfficeStyler again(nullptr);
    again.LoadFromFile(first);
    again.SaveToFile(second);
    testenv::fuzzRequire(
        plat::ReadWholeFile(first) == plat::ReadWholeFile(second), "a saved file loads to the same settings");
}
