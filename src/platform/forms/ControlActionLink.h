#pragma once
// The link between a control and its action: the control follows the action's caption, enabled
// state, hint, visibility and help while it shows the same values as the action.

#include "platform/forms/ActnList.h"

namespace plat {

class TControl;

class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* AClient);

    bool IsCaptionLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHelpLinked() const override;
    bool IsHintLinked() const override;
    bool IsVisibleLinked() const override;
    // The action runs from a click only while the control has no click handler of its own.
    bool IsOnExecuteLinked() const override;

    void SetCaption(const std::string& Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(int Value) override;
    void SetHelpKeyword(const std::string& Value) override;
    void SetHelpType(THelpType Value) override;
    void SetHint(const std::string& Value) override;
    void SetVisible(bool Value) override;

protected:
    TControl* Client() const { return FClient; }

private:
    TControl* FClient;
};

} // namespace plat
