#pragma once
// The glow button's link to its action: besides what every control follows, the button follows
// the action's Checked (as its Down), GroupIndex and image index while they match
// its own.

#include "platform/forms/ControlActionLink.h"

class TDizCustomGlowButton;

class TDizGlowButtonActionLink : public plat::TControlActionLink {
public:
    explicit TDizGlowButtonActionLink(TDizCustomGlowButton* AClient);

    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    // While the button shows the action's image index.
    bool IsImageIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;
    // The button follows while its ImageIndex is the action's index before the change.
    void SetImageIndex(int Value) override;

    // The action's index as its values change: true when the button is to take it.
    bool TakeImageIndex(int Value);

private:
    TDizCustomGlowButton* FClient;
    int FImageIndex = -1; // the action's image index last passed to the link
    bool FImageIndexTaken = false;
};
