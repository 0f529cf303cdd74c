/*
 * Checks the initial values, the setters and the Assign rules of the small appearance objects that
 * hold button, gradient, caption and container settings. Tables of properties go to
 * CheckWriterRows together with two values to write, and each row names the notification expected
 * from its setter. The copy tests then fill a source object, assign it to a fresh one and let a
 * Counter show whether the copy was silent. The classes disagree on a source of a foreign type, as
 * some ignore it and others throw EConvertError, so that rule is tested class by class.
 */
#include "AppearanceRows.h"

#include "ui/menus_styles/ToolBarAppearance.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// A TColor keeps red in its low byte, so 0x0000FF is red and not blue. Neither constant equals an
// initial value in the tables below, so writing one to a fresh object is a real change.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
using TGD = TGradientDirection;

// Counts the OnChange calls of one appearance object.
struct Counter {
    // The handler captures this Counter by address, so a Counter must stay where it was built, and
    // its object must not be written to after the Counter is gone. Attaching also replaces a
    // handler that was set before.
    template <typename A> explicit Counter(A& a)
    {
        a.OnChange = [this](TObject*) { ++n; };
    }
    // Nothing resets the total, so a later expectation in a test includes the calls counted
    // earlier.
    int n = 0;
};

TEST(ButtonAppearance, WritersAndInitialValues)
{
    using A = TButtonAppearance;
    // The last column is the notification expected from the setter, and it isn't uniform:
    // BorderDownColor and BorderHotColor are marked Store while BorderColor and BorderCheckedColor
    // are marked OnChange. Check the column before making the border setters share one
    // implementation.
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, Color, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorChecked, 0xD8D5D4, OnChange),
            APPEARANCE_ROW(A, TColor, ColorCheckedTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorDown, 0xB59285, OnChange),
            APPEARANCE_ROW(A, TColor, ColorDownTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorHot, 0xD2BDB6, OnChange),
            APPEARANCE_ROW(A, TColor, ColorHotTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionTextColor, 0x000000, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionTextColorHot, 0x000000, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionTextColorDown, 0x000000, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionTextColorChecked, 0x000000, OnChange),
            APPEARANCE_ROW(A, TColor, BorderColor, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, BorderDownColor, 0x6A240A, Store),
            APPEARANCE_ROW(A, TColor, BorderHotColor, 0x6A240A, Store),
            APPEARANCE_ROW(A, TColor, BorderCheckedColor, 0x6A240A, OnChange),
        },
        kRed, kGreen);
    // The directions show the same split, with OnChange for the normal state and Store for hot,
    // down and checked. All four start as gdVertical, so gdHorizontal is the value that makes a
    // real change.
    CheckWriterRows<A, TGD>(
        {
            APPEARANCE_ROW(A, TGD, GradientDirection, TGD::gdVertical, OnChange),
            APPEARANCE_ROW(A, TGD, GradientDirectionHot, TGD::gdVertical, Store),
            APPEARANCE_ROW(A, TGD, GradientDirectionDown, TGD::gdVertical, Store),
            APPEARANCE_ROW(A, TGD, GradientDirectionChecked, TGD::gdVertical, Store),
        },
        TGD::gdHorizontal, TGD::gdVertical);
}

TEST(ButtonAppearance, CaptionFontAlwaysNotifiesAndSystemFontNever)
{
    TButtonAppearance a;
    Counter c(a);
    EXPECT_EQ(a.CaptionFont().Name(), "Segoe UI");
    EXPECT_EQ(a.CaptionFont().Size(), 9);
    EXPECT_TRUE(a.SystemFont());
    TFont other;
    other.SetName("Courier New");
    other.SetSize(12);
    other.SetStyle({ TFontStyle::fsBold });
    other.SetColor(kRed);
    a.SetCaptionFont(other);
    // The same font is written a second time, and the count of 2 shows that this setter doesn't
    // compare with the stored font first.
    a.SetCaptionFont(other);
    EXPECT_EQ(c.n, 2);
    EXPECT_EQ(a.CaptionFont().Name(), "Courier New");

    a.SetSystemFont(true); // equal: the font stays
    EXPECT_EQ(a.CaptionFont().Name(), "Courier New");
    // Switching the flag off leaves the chosen font alone. It's needed here because only a step
    // from false to true brings the system font back.
    a.SetSystemFont(false);
    EXPECT_EQ(a.CaptionFont().Name(), "Courier New");
    // Only the name and the size are reset, from Courier New 12 to Segoe UI 9. Bold and the red
    // colour survive, so the stored font is adjusted in place of being swapped for a fresh one.
    a.SetSystemFont(true);
    EXPECT_EQ(a.CaptionFont().Name(), "Segoe UI");
    EXPECT_EQ(a.CaptionFont().Size(), 9);
    EXPECT_TRUE(a.CaptionFont().Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(a.CaptionFont().Color(), kRed);
    // Still the 2 calls from SetCaptionFont: three SetSystemFont calls, one of which changed the
    // font, added nothing.
    EXPECT_EQ(c.n, 2);
}

TEST(ButtonAppearance, AssignCopiesColoursButNotFontOrStateDirections)
{
    TButtonAppearance source;
    // The colours get the numbers 1 to 16 in the order in which they are read back below, so a
    // skipped or crossed copy shows up as a wrong number at a known position.
    source.SetColor(1);
    source.SetColorTo(2);
    source.SetColorHot(3);
    source.SetColorHotTo(4);
    source.SetColorDown(5);
    source.SetColorDownTo(6);
    source.SetColorChecked(7);
    source.SetColorCheckedTo(8);
    source.SetCaptionTextColor(9);
    source.SetCaptionTextColorHot(10);
    source.SetCaptionTextColorDown(11);
    source.SetCaptionTextColorChecked(12);
    source.SetGradientDirection(TGD::gdHorizontal);
    source.SetGradientDirectionHot(TGD::gdHorizontal);
    source.SetGradientDirectionDown(TGD::gdHorizontal);
    source.SetGradientDirectionChecked(TGD::gdHorizontal);
    source.SetBorderColor(13);
    source.SetBorderHotColor(14);
    source.SetBorderDownColor(15);
    source.SetBorderCheckedColor(16);
    TFont big;
    big.SetName("Arial");
    source.SetCaptionFont(big);
    source.SetSystemFont(false);

    TButtonAppearance a;
    Counter c(a);
    a.Assign(&source);
    // The copy raises no OnChange even though sixteen colours changed, so code that depends on the
    // notification has to be told separately.
    EXPECT_EQ(c.n, 0);
    const std::vector<TColor> got { a.Color(), a.ColorTo(), a.ColorHot(), a.ColorHotTo(), a.ColorDown(),
        a.ColorDownTo(), a.ColorChecked(), a.ColorCheckedTo(), a.CaptionTextColor(), a.CaptionTextColorHot(),
        a.CaptionTextColorDown(), a.CaptionTextColorChecked(), a.BorderColor(), a.BorderHotColor(),
        a.BorderDownColor(), a.BorderCheckedColor() };
    EXPECT_EQ(got, (std::vector<TColor> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }));
    EXPECT_EQ(a.GradientDirection(), TGD::gdHorizontal);
    // The source holds gdHorizontal in all four directions, but only the normal one is copied. The
    // other three keep their initial gdVertical.
    EXPECT_EQ(a.GradientDirectionHot(), TGD::gdVertical);
    EXPECT_EQ(a.GradientDirectionDown(), TGD::gdVertical);
    EXPECT_EQ(a.GradientDirectionChecked(), TGD::gdVertical);
    // The font and its flag stay as well: the source has Arial with the system font off, and the
    // target keeps Segoe UI with it on.
    EXPECT_EQ(a.CaptionFont().Name(), "Segoe UI");
    EXPECT_TRUE(a.SystemFont());

    TGradientBackground stranger;
    a.Assign(&stranger); // another class: nothing happens
    a.Assign(nullptr);
    EXPECT_EQ(a.Color(), 1);
}

TEST(GradientBackground, EveryWriterNotifiesEvenForAnEqualValue)
{
    using A = TGradientBackground;
    // Always stands apart from the OnChange rows of the other classes: a gradient notifies even
    // when the value written equals the stored one. Adding an equality check to these setters
    // would break this.
    CheckWriterRows<A, TColor>({ APPEARANCE_ROW(A, TColor, Color, 0xFFFFFF, Always),
                                   APPEARANCE_ROW(A, TColor, ColorTo, clBtnFace, Always) },
        kRed, kGreen);
    // The two values come in the opposite order to the button test because a gradient starts as
    // gdHorizontal.
    CheckWriterRows<A, TGD>(
        { APPEARANCE_ROW(A, TGD, Direction, TGD::gdHorizontal, Always) }, TGD::gdVertical, TGD::gdHorizontal);
    CheckWriterRows<A, int>({ APPEARANCE_ROW(A, int, Steps, 64, Always) }, 16, 32);
}

TEST(GradientBackground, AssignCopiesSilentlyAndIgnoresOtherClasses)
{
    // A vista gradient is accepted as the source for a plain one, which takes the colours, the
    // direction and the steps from it.
    TVistaGradientBackground source;
    source.SetColor(kRed);
    source.SetColorTo(kGreen);
    source.SetDirection(TGD::gdVertical);
    source.SetSteps(8);
    source.Mirror().SetColorMirror(kRed);
    TGradientBackground plain;
    Counter c(plain);
    plain.Assign(&source);
    EXPECT_EQ(c.n, 0);
    EXPECT_EQ(plain.Color(), kRed);
    EXPECT_EQ(plain.ColorTo(), kGreen);
    EXPECT_EQ(plain.Direction(), TGD::gdVertical);
    EXPECT_EQ(plain.Steps(), 8);
    TMirrorGradient stranger;
    // A foreign class is ignored here without an exception, and the values copied before stay. The
    // mirror class treats the reverse case differently.
    EXPECT_NO_THROW(plain.Assign(&stranger));
    EXPECT_EQ(plain.Color(), kRed);

    // A vista gradient takes the mirror from a vista source only.
    TVistaGradientBackground vista;
    vista.Assign(&source);
    EXPECT_EQ(vista.Mirror().ColorMirror(), kRed);
    TVistaGradientBackground other;
    // The shared fields still arrive from a plain source. The mirror isn't cleared but keeps its
    // initial 0xEDD9C8.
    other.Assign(&plain);
    EXPECT_EQ(other.Color(), kRed);
    EXPECT_EQ(other.Mirror().ColorMirror(), 0xEDD9C8u);
}

TEST(MirrorGradient, WritersAssignAndTheUnwiredMirror)
{
    using A = TMirrorGradient;
    CheckWriterRows<A, TColor>({ APPEARANCE_ROW(A, TColor, Color, 0xFFFFFF, OnChange),
                                   APPEARANCE_ROW(A, TColor, ColorTo, clBtnFace, OnChange),
                                   APPEARANCE_ROW(A, TColor, ColorMirror, 0xEDD9C8, OnChange),
                                   APPEARANCE_ROW(A, TColor, ColorMirrorTo, 0xFFF4E3, OnChange) },
        kRed, kGreen);

    TMirrorGradient source;
    source.SetColor(1);
    source.SetColorTo(2);
    source.SetColorMirror(3);
    source.SetColorMirrorTo(4);
    TMirrorGradient m;
    Counter c(m);
    m.Assign(&source);
    EXPECT_EQ(c.n, 0);
    EXPECT_EQ((std::vector<TColor> { m.Color(), m.ColorTo(), m.ColorMirror(), m.ColorMirrorTo() }),
        (std::vector<TColor> { 1, 2, 3, 4 }));
    TGradientBackground stranger;
    // Unlike the gradient classes, the mirror throws on a foreign source, and it does so before
    // touching its own values: Color is still 1 from the copy above.
    EXPECT_THROW(m.Assign(&stranger), EConvertError);
    EXPECT_EQ(m.Color(), 1);

    // The gradient's owner hears nothing of its mirror until it wires the mirror itself.
    TVistaGradientBackground vista;
    Counter owner(vista);
    vista.Mirror().SetColorMirror(kRed);
    EXPECT_EQ(owner.n, 0);
}

TEST(ContainerAppearance, WritersAndAssignThroughWriters)
{
    using A = TContainerAppearance;
    CheckWriterRows<A, TColor>({ APPEARANCE_ROW(A, TColor, LineColor, clBtnShadow, OnChange) }, kRed, kGreen);
    CheckWriterRows<A, bool>({ APPEARANCE_ROW(A, bool, Line3D, true, OnChange) }, false, true);

    struct Case {
        TColor line;
        bool line3D;
        // Number of OnChange calls that Assign should cause for this pair of values.
        int changes;
    };
    // Assign goes through the setters, so it notifies once per property that differs from the
    // initial clBtnShadow and true. Red with false differs in both and gives 2, clBtnShadow with
    // false gives 1, and an equal source gives 0.
    for (const Case& k :
        { Case { kRed, false, 2 }, Case { clBtnShadow, false, 1 }, Case { clBtnShadow, true, 0 } }) {
        TContainerAppearance source;
        source.SetLineColor(k.line);
        source.SetLine3D(k.line3D);
        TContainerAppearance a;
        Counter c(a);
        a.Assign(&source);
        EXPECT_EQ(c.n, k.changes);
        EXPECT_EQ(a.LineColor(), k.line);
        EXPECT_EQ(a.Line3D(), k.line3D);
    }
    TContainerAppearance a;
    TCaptionAppearance stranger;
    EXPECT_THROW(a.Assign(&stranger), EConvertError);
}

TEST(CaptionAppearance, WritersAndAssignNotifiesOnlyForTheLastTwo)
{
    using A = TCaptionAppearance;
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, CaptionColor, 0x808080, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionColorTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionTextColor, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionBorderColor, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionColorHot, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionColorHotTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionTextColorHot, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, CaptionBorderColorHot, clNone, OnChange),
        },
        kRed, kGreen);

    // CaptionColorHotTo and CaptionTextColorHot are left at their initial values on purpose, so
    // copying them into a fresh object changes nothing and stays silent.
    TCaptionAppearance source;
    source.SetCaptionColor(1);
    source.SetCaptionColorTo(2);
    source.SetCaptionTextColor(3);
    source.SetCaptionBorderColor(4);
    source.SetCaptionColorHot(5);
    source.SetCaptionBorderColorHot(6);
    TCaptionAppearance a;
    Counter c(a);
    a.Assign(&source); // six direct copies: silent
    EXPECT_EQ(c.n, 0);
    EXPECT_EQ((std::vector<TColor> { a.CaptionColor(), a.CaptionColorTo(), a.CaptionTextColor(),
                  a.CaptionBorderColor(), a.CaptionColorHot(), a.CaptionBorderColorHot() }),
        (std::vector<TColor> { 1, 2, 3, 4, 5, 6 }));
    // These two are copied through their setters. Now that they differ from the target, the second
    // Assign raises the count from 0 to 2, while the other six are copied again without a call.
    source.SetCaptionColorHotTo(7);
    source.SetCaptionTextColorHot(8);
    a.Assign(&source);
    EXPECT_EQ(c.n, 2);
    EXPECT_EQ(a.CaptionColorHotTo(), 7);
    EXPECT_EQ(a.CaptionTextColorHot(), 8);
    TContainerAppearance stranger;
    EXPECT_THROW(a.Assign(&stranger), EConvertError);
}

TEST(AppColor, WritersAndSilentAssign)
{
    using A = TAppColor;
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, AppButtonColor, 0xC67200, OnChange),
            APPEARANCE_ROW(A, TColor, AppButtonHoverColor, 0xFFAC3C, OnChange),
            APPEARANCE_ROW(A, TColor, TextColor, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, HoverColor, 0xF7E6CD, OnChange),
            APPEARANCE_ROW(A, TColor, HoverTextColor, 0x000000, OnChange),
            APPEARANCE_ROW(A, TColor, HoverBorderColor, 0xE7BE7A, OnChange),
            APPEARANCE_ROW(A, TColor, SelectedColor, 0xE7BE7A, OnChange),
            APPEARANCE_ROW(A, TColor, SelectedTextColor, 0x000000, OnChange),
            APPEARANCE_ROW(A, TColor, SelectedBorderColor, 0xE7BE7A, OnChange),
        },
        kRed, kGreen);
    TAppColor source;
    source.SetAppButtonColor(1);
    source.SetAppButtonHoverColor(2);
    source.SetTextColor(3);
    source.SetHoverColor(4);
    source.SetHoverTextColor(5);
    source.SetHoverBorderColor(6);
    source.SetSelectedColor(7);
    source.SetSelectedTextColor(8);
    source.SetSelectedBorderColor(9);
    TAppColor a;
    Counter c(a);
    // All nine colours are copied directly, so the count stays 0, in contrast to the caption
    // class, where two of the copies notify.
    a.Assign(&source);
    EXPECT_EQ(c.n, 0);
    EXPECT_EQ((std::vector<TColor> { a.AppButtonColor(), a.AppButtonHoverColor(), a.TextColor(),
                  a.HoverColor(), a.HoverTextColor(), a.HoverBorderColor(), a.SelectedColor(),
                  a.SelectedTextColor(), a.SelectedBorderColor() }),
        (std::vector<TColor> { 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    TGradientBackground stranger;
    // A foreign source is ignored without an exception, as with the gradients, and TextColor keeps
    // the 3 from the copy above.
    EXPECT_NO_THROW(a.Assign(&stranger));
    EXPECT_EQ(a.TextColor(), 3);
}

} // namespace
