/*
 * Checks the glow button's set of colours, gradients and switches as a value holder that reports
 * its changes. Counter hooks into OnChange and counts the reports, and the tests compare that
 * count with what they wrote. Properties with a setter report when the value really changes, while
 * three plain fields change silently. Assign follows the same split, and refuses a source of
 * another class or a null one before it has changed anything.
 */
#include "ui/controls/GlowButtonAppearance.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

struct Counter {
    explicit Counter(TGlowButtonAppearance& a)
    {
        // The handler keeps the addresses of this counter and of the appearance, so a Counter must
        // not be copied or moved, and the appearance must not be changed after its counter is
        // gone.
        a.OnChange = [this, &a](TObject* sender) {
            EXPECT_EQ(sender, &a);
            ++count;
        };
    }
    int count = 0;
};

// Another persistent class, to offer Assign a source of the wrong kind.
class TOtherPersistent : public TPersistent {
public:
    // The name appears in the text of the conversion error that the last test compares.
    std::string ClassName() const override { return "TOtherPersistent"; }
};

} // namespace

TEST(GlowButtonAppearance, ConstructorValues)
{
    const TGlowButtonAppearance a;
    EXPECT_EQ(a.ColorDown(), 0xF5D8CA);
    EXPECT_EQ(a.ColorChecked(), 0xF5D8CA);
    EXPECT_EQ(a.ColorDownTo(), 0xF9BDA0);
    EXPECT_EQ(a.ColorMirrorDown(), 0xF5B49C);
    EXPECT_EQ(a.ColorMirrorCheckedTo(), 0xFFDFDC);
    EXPECT_EQ(a.ColorDisabled(), 0xF2F2F2);
    EXPECT_EQ(a.ColorMirrorDisabled(), 0xB6B6B6);
    EXPECT_EQ(a.BorderColor(), 0xC0C0C0);
    EXPECT_EQ(a.BorderColorFocused(), 0xE4AD89);
    // Read without parentheses: this, TranspHover and NoBorderDefault are public fields, the
    // others go through getters.
    EXPECT_EQ(a.BorderColorCheckedHot, clNone);
    EXPECT_EQ(a.TextColor(), clNone);
    EXPECT_EQ(a.TextColorHot(), clBlack);
    EXPECT_EQ(a.Gradient(), TGDIPGradient::ggVertical);
    EXPECT_EQ(a.GradientChecked(), TGDIPGradient::ggRadial);
    EXPECT_EQ(a.GradientMirrorChecked(), TGDIPGradient::ggVertical);
    EXPECT_EQ(a.GradientMirrorDisabled(), TGDIPGradient::ggRadial);
    EXPECT_TRUE(a.SystemFont());
    EXPECT_FALSE(a.TranspHover);
    EXPECT_FALSE(a.NoBorderDefault);
}

TEST(GlowButtonAppearance, WritersFireOnlyOnChangedValues)
{
    struct Row {
        const char* name;
        std::function<void(TGlowButtonAppearance&)> write;
        int fires;
    } rows[] = {
        { "Color to a new value", [](auto& a) { a.SetColor(0x123456); }, 1 },
        { "Color to its value", [](auto& a) { a.SetColor(0xFFFFFF); }, 0 },
        { "ColorMirrorDisabledTo", [](auto& a) { a.SetColorMirrorDisabledTo(1); }, 1 },
        { "BorderColorFocused", [](auto& a) { a.SetBorderColorFocused(1); }, 1 },
        { "GradientHot", [](auto& a) { a.SetGradientHot(TGDIPGradient::ggDiagonalForward); }, 1 },
        { "GradientHot unchanged", [](auto& a) { a.SetGradientHot(TGDIPGradient::ggRadial); }, 0 },
        { "TextColor", [](auto& a) { a.SetTextColor(clRed); }, 1 },
        { "SystemFont off", [](auto& a) { a.SetSystemFont(false); }, 1 },
        { "BorderColorCheckedHot is a plain field", [](auto& a) { a.BorderColorCheckedHot = clRed; }, 0 },
        { "TranspHover is a plain field", [](auto& a) { a.TranspHover = true; }, 0 },
        { "NoBorderDefault is a plain field", [](auto& a) { a.NoBorderDefault = true; }, 0 },
    };
    // Each row gets a fresh appearance, so the expected counts are relative to the constructor's
    // values. Writing 0xFFFFFF to Color or ggRadial to GradientHot therefore changes nothing and
    // fires nothing.
    for (const Row& row : rows) {
        TGlowButtonAppearance a;
        Counter counter(a);
        row.write(a);
        EXPECT_EQ(counter.count, row.fires) << row.name;
    }
}

TEST(GlowButtonAppearance, AssignFiresOncePerDifferingValue)
{
    TGlowButtonAppearance source;
    TGlowButtonAppearance target;
    // The counter hangs on the target, so the writes to the source below are not counted.
    Counter counter(target);
    target.Assign(&source);
    EXPECT_EQ(counter.count, 0) << "equal appearances";

    source.SetColorHot(0x010203);
    source.SetBorderColorFocused(0x0000FF);
    source.SetGradientMirrorDown(TGDIPGradient::ggVertical);
    source.BorderColorCheckedHot = clGreen;
    source.TranspHover = true;
    source.NoBorderDefault = true;
    target.Assign(&source);
    // Six values differ, but only the colour, the border colour and the gradient go through
    // reporting setters. The three plain fields are copied without a report, which the checks
    // below confirm.
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(target.ColorHot(), 0x010203);
    EXPECT_EQ(target.BorderColorFocused(), 0x0000FF);
    EXPECT_EQ(target.GradientMirrorDown(), TGDIPGradient::ggVertical);
    EXPECT_EQ(target.BorderColorCheckedHot, clGreen);
    EXPECT_TRUE(target.TranspHover);
    EXPECT_TRUE(target.NoBorderDefault);
}

TEST(GlowButtonAppearance, AssignFromAnotherClassRaisesAndChangesNothing)
{
    TGlowButtonAppearance target;
    // Set before the counter is attached, so this change does not count and the final count can be
    // 0.
    target.SetColor(0x445566);
    Counter counter(target);
    TOtherPersistent other;
    try {
        target.Assign(&other);
        // Reached only if Assign returns without raising; the test then ends here.
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TOtherPersistent to a TGlowButtonAppearance");
    }
    try {
        // A null source raises the same kind of error, with "nil" in place of the class name.
        target.Assign(nullptr);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a nil to a TGlowButtonAppearance");
    }
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(target.Color(), 0x445566);
}
