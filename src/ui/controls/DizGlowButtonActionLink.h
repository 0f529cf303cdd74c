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
    bool IsImageIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;
    // The button follows while its ImageIndex is the action's index before the change.
    void SetImageIndex(int Value) override;

private:
    friend class TDizCustomGlowButton;
    TDizCustomGlowButton* FClient;
    int FImageIndex = -1; // the image index last passed to the link
};
