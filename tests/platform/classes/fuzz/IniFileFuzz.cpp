/*
 * Runs arbitrary bytes through TMemIniFile and requires that adding one key leaves the other
 * entries unchanged. The bytes go to a scratch file, which is listed, changed, saved and then
 * listed again by a second object. The two listings are compared without the section that was
 * written.
 */
#include "IniFileFuzz.h"

#include "FuzzInputs.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/StringList.h"
#include "platform/classes/SysUtils.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using testenv::fuzzRequire;

namespace {

// One file for the whole run, in a private folder.
const std::string& iniPath()
{
    return testenv::fuzzScratchFile("tessaly-fuzz-ini", "fuzz.ini");
}

// "section\nkey=value" lines of the whole file, in order.
std::vector<std::string> everything(plat::TCustomIniFile& ini)
{
    std::vector<std::string> out;
    plat::TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        plat::TStringList values;
        ini.ReadSectionValues(sections[i], values);
        for (int k = 0; k < values.Count(); ++k)
            out.push_back(sections[i] + "\n" + values[k]);
        plat::TStringList keys;
        ini.ReadSection(sections[i], keys);
        for (int k = 0; k < keys.Count(); ++k) {
            // The results are dropped: these calls only run the lookup and number parsing on
            // whatever text the input holds.
            ini.ReadString(sections[i], keys[k], "");
            ini.ReadInteger(sections[i], keys[k], 0);
        }
    }
    return out;
}

} // namespace

void FuzzIniFile(const uint8_t* data, size_t size)
{
    const std::string& path = iniPath();
    // Mode "wb" empties the file first, so nothing of the previous input remains.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<std::string> before;
    {
        plat::TMemIniFile ini(path);
        before = everything(ini);
        ini.WriteString("fuzz added", "key", "value");
        ini.UpdateFile();
    }
    // A new object has to load the file from disk, so the check covers what was saved, not what
    // the first one held.
    plat::TMemIniFile again(path);
    fuzzRequire(again.ReadString("fuzz added", "key", "") == "value", "a written key does not read back");
    std::vector<std::string> after = everything(again);
    // The written section is left out on both sides: the file may have held it already.
    auto written = [](const std::string& line) {
        // The text before the first line break is the section name, as everything() builds it.
        return plat::SameText(line.substr(0, line.find('\n')), "fuzz added");
    };
    std::erase_if(before, written);
    std::erase_if(after, written);
    fuzzRequire(before == after, "writing one key changed other entries");
}
