#pragma once
// The glass button's link to its action: besides what every control follows, the button follows
// the action's Checked (as its Down) and GroupIndex while they match its own.

#include "platform/forms/ControlActionLink.h"

class TDizCustomGlassButton;

class TDizGlassButtonActionLink : public plat::TControlActionLink {
public:
    explicit TDizGlassButtonActionLink(TDizCustomGlassButton* AClient);

    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

private:
    TDizCustomGlassButton* FClient;
};
