#pragma once
// Recording stand-ins for the ribbon's dock panels, toolbars and pagers: each keeps the change
// codes it got and what the styler asked of it, in one log shared by a test.

#include "ui/menus_styles/StyledControls.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using StylerLog = std::vector<std::string>;

template <typename I> class Recording : public plat::TComponent, public I {
public:
    explicit Recording(const std::string& name, StylerLog* log = nullptr)
        : plat::TComponent(nullptr)
        , FLog(log)
    {
        SetName(name);
    }
    ~Recording() override { MarkDestroying(); }
    plat::TComponent* StyledComponent() override { return this; }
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
    }
    TCustomZuzAdirAdoStyler* ToolBarStyler() const override { return styler; }
    // The ribbon's pattern: leave the old styler, join the new one.
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override
    {
        if (Value == styler)
            return;
        if (styler)
            styler->RemoveControl(this);
        styler = Value;
        if (Value)
            Value->AddControl(this);
        if (!Value)
            Note("detached");
    }

    std::vector<int> codes;
    int throwOn = -1;
    std::function<void(int)> onCode;
    TCustomZuzAdirAdoStyler* styler = nullptr;

protected:
    void Note(const std::string& what)
    {
        if (FLog)
            FLog->push_back(Name() + ":" + what);
    }
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override
    {
        plat::TComponent::Notification(AComponent, Operation);
        if (Operation == plat::TOperation::opRemove && AComponent == styler) {
            styler = nullptr;
            Note("styler gone");
        }
    }

private:
    StylerLog* FLog;
};

// RecordingDockPanel comes from StylerDockPanel.h (double/ here; the ribbon's tests use the real panel).

class RecordingToolBar : public Recording<IStyledToolBar> {
public:
    using Recording::Recording;
    bool Compact() const override { return compact; }
    IStyledToolBar* CompactWindowToolBar() override { return compactWindow; }
    bool compact = false;
    IStyledToolBar* compactWindow = nullptr;
};

// The pager double lives in its own header: the ribbon's tests put the real pager in its place.
#include "RecordingPager.h"
