#pragma once
// The link between a menu item and its action: the item follows the action's caption, check state,
// enabled state, hint, image index, visibility and (for a radio item) group while it shows the same
// values as the action.

#include "platform/forms/ActnList.h"

namespace plat {

class TMenuItem;

class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* AClient);

    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsGroupIndexLinked() const override;
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsVisibleLinked() const override;
    // The action runs from a click only while the item has no click handler of its own.
    bool IsOnExecuteLinked() const override;

    void SetCaption(const std::string& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(int Value) override;
    void SetHint(const std::string& Value) override;
    void SetImageIndex(int Value) override;
    void SetVisible(bool Value) override;

protected:
    TMenuItem* Client() const { return FClient; }

private:
    TMenuItem* FClient;
};

} // namespace plat
