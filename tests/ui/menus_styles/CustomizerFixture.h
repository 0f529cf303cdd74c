#pragma once
// A toolbar double with a customizer, the layout file in a private folder, and readers of the file
// (ours and Python's configparser as a second reader).

#include "CustomizedBar.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/Customizer.h"

#include "platform/classes/AtomicFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using KeyList = std::vector<std::pair<std::string, std::string>>;

// Installs a dialog factory for a scope.
class ScopedDialogFactory {
public:
    explicit ScopedDialogFactory(TCustomizerDialogFactory f) { SetCustomizerDialogFactory(std::move(f)); }
    ~ScopedDialogFactory() { SetCustomizerDialogFactory({}); }
};

inline std::string ReadAll(const std::string& path)
{
    return plat::ReadWholeFile(path).value_or("");
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    ASSERT_EQ(plat::WriteFileAtomically(path, text), "");
}

// One section's keys and values in file order, as Python's configparser reads them.
inline KeyList PythonSection(const std::string& file, const std::string& section)
{
    testenv::TempDir dir;
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string script = std::string(source ? source : ".") + "/tests/ui/menus_styles/read_layout.py";
    const std::string out = dir.file("keys.txt");
    EXPECT_EQ(testenv::runCommand(
                  "/usr/bin/python3 '" + script + "' '" + file + "' '" + section + "' '" + out + "'"),
        0);
    KeyList keys;
    std::istringstream in(ReadAll(out));
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        keys.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return keys;
}
