#pragma once
// The dock panel the styler's tests record with, here the ribbon's real dock panel: it keeps the
// change codes it got and notes its detaching in the test's log as the double does, and reacts to
// each code as a dock panel does.

#include "../../menus_styles/StylerDoubles.h"

#include "ui/ribbon/dock/DockPanel.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class RecordingDockPanel : public TDizDockPanel {
public:
    explicit RecordingDockPanel(const std::string& name, StylerLog* log = nullptr)
        : TDizDockPanel(nullptr)
        , FLog(log)
    {
        SetName(name);
    }
    // As if its own destruction had begun.
    void StartDying() { MarkDestroying(); }
    void StylerChanged(int Code) override
    {
        codes.push_back(Code);
        Note(std::to_string(Code));
        if (Code == throwOn)
            throw std::runtime_error("refused");
        if (onCode)
            onCode(Code);
        TDizDockPanel::StylerChanged(Code);
    }
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override
    {
        const bool had = ToolBarStyler() != nullptr;
        TDizDockPanel::SetToolBarStyler(Value);
        styler = ToolBarStyler();
        if (!Value && had)
            Note("detached");
    }

    std::vector<int> codes;
    int throwOn = -1;
    std::function<void(int)> onCode;
    TCustomZuzAdirAdoStyler* styler = nullptr;

private:
    void Note(const std::string& what)
    {
        if (FLog)
            FLog->push_back(Name() + ":" + what);
    }
    StylerLog* FLog;
};
