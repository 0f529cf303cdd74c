#include "ui/controls/DizGlowButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A button that always drops its menu down, as the ribbon's menu buttons do.
class TMenuGlowButton : public TDizGlowButton {
public:
    using TDizGlowButton::TDizGlowButton;
    bool IsMenuButton() const override { return true; }
    bool IsDropDown() const override { return true; }
};

} // namespace

TEST(GlowButtonQueries, MenuAndDropDownAreAnsweredThroughTheBasePointer)
{
    TDizGlowButton plain(nullptr);
    TMenuGlowButton menu(nullptr);
    const struct {
        TDizCustomGlowButton* button;
        bool menu, dropDown;
    } cases[] = { { &plain, false, false }, { &menu, true, true } };
    for (const auto& c : cases) {
        EXPECT_EQ(c.button->IsMenuButton(), c.menu);
        EXPECT_EQ(c.button->IsDropDown(), c.dropDown);
    }
}
