#pragma once
// A toolbar double with a customizer, the layout file in a private folder, and readers of the file
// (ours and Python's configparser as a second reader).

#include "ToolBarDouble.h"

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

// The toolbar: two buttons around a separator, a glow button and a control of another kind.
struct CustomizedBar {
    explicit CustomizedBar(const std::string& fileName)
    {
        owner = std::unique_ptr<plat::TComponent, plat::ComponentDeleter>(new plat::TComponent(nullptr));
        bar = new TestToolBar(owner.get());
        bar->SetName("ZuzAdirAdo1");
        bar->SetToolBarCaption("Standard");
        open = AddButton("ZuzAdirAdoButton1", "Open", 0);
        separator = new TestToolBarSeparator(bar);
        separator->SetName("ZuzAdirAdoSeparator1");
        separator->SetParent(bar);
        save = AddButton("ZuzAdirAdoButton2", "Save", 1);
        save->SetGlyphPosition(TGlyphPosition::gpTop);
        glow = new TDizGlowButton(bar);
        glow->SetName("DizGlowButton1");
        glow->SetCaption("Glow");
        glow->SetParent(bar);
        other = new plat::TCustomControl(bar);
        other->SetName("Panel1");
        other->SetParent(bar);
        customizer = new TZuzAdirAdoCustomizer(owner.get());
        customizer->SetName("Cust1");
        customizer->SetFileName(fileName);
        customizer->SetZuzAdirAdo(bar);
    }
    TestToolBarButton* AddButton(const std::string& name, const std::string& caption, int image)
    {
        auto* b = new TestToolBarButton(bar);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetHint(caption + " file");
        b->SetImageIndex(image);
        b->SetParent(bar);
        return b;
    }

    std::unique_ptr<plat::TComponent, plat::ComponentDeleter> owner;
    TestToolBar* bar;
    TestToolBarButton* open;
    TestToolBarSeparator* separator;
    TestToolBarButton* save;
    TDizGlowButton* glow;
    plat::TCustomControl* other;
    TZuzAdirAdoCustomizer* customizer;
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
    EXPECT_EQ(testenv::runCommand("/usr/bin/python3 '" + script + "' '" + file + "' '" + section + "' '" + out + "'"), 0);
    KeyList keys;
    std::istringstream in(ReadAll(out));
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        keys.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return keys;
}
