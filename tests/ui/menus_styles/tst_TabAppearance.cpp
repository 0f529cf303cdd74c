/*
 * Pins the starting values, setters, change notices and copying of the appearance classes for
 * tabs, groups, toolbars, page and text backgrounds and the quick access toolbar. Tables of rows
 * go through CheckWriterRows, while the other tests attach a Counter and count the notices an
 * action causes. Setters either notify or only store, and Assign mixes silent copies with calls to
 * setters, so the expected counts differ from class to class. Parts held inside an appearance pass
 * their notices up to the owner. Assigning a foreign class throws EConvertError, except for the
 * tab appearance, which ignores it.
 */
#include "AppearanceRows.h"

#include "ui/menus_styles/TabAppearance.h"
#include "ui/support/ToolBarMetrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace plat;

namespace {

// The lowest byte is red, so 0x0000FF is red here and 0xFF0000, seen in many of the tables, is
// blue.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
using TG = TGDIPGradient;

// Replaces the object's OnChange handler and counts the calls. The handler holds a pointer to this
// Counter, so it must not be copied or moved while the object can still send notices. Attach it
// after the preparatory writes, or they are counted too.
struct Counter {
    template <typename A> explicit Counter(A& a)
    {
        a.OnChange = [this](TObject*) { ++n; };
    }
    int n = 0;
};

// The order is part of the contract: HighLightColorDown has to stay last, because the Assign test
// changes expected.back() for it. A colour added here also changes the count of 32 used in two
// tests.
std::vector<TColor> TabColors(const TCustomTabAppearance& t)
{
    return { t.BorderColor(), t.BorderColorHot(), t.BorderColorSelected(), t.BorderColorSelectedHot(),
        t.BorderColorDisabled(), t.BorderColorDown(), t.Color(), t.ColorTo(), t.ColorSelected(),
        t.ColorSelectedTo(), t.ColorDisabled(), t.ColorDisabledTo(), t.ColorHot(), t.ColorHotTo(),
        t.ColorMirror(), t.ColorMirrorTo(), t.ColorMirrorHot(), t.ColorMirrorHotTo(), t.ColorMirrorSelected(),
        t.ColorMirrorSelectedTo(), t.ColorMirrorDisabled(), t.ColorMirrorDisabledTo(), t.TextColor(),
        t.TextColorHot(), t.TextColorSelected(), t.TextColorDisabled(), t.ShadowColor(), t.HighLightColor(),
        t.HighLightColorHot(), t.HighLightColorSelected(), t.HighLightColorSelectedHot(),
        t.HighLightColorDown() };
}

// Each row gives a property, its starting value and the kind of its setter. OnChange setters send
// a notice, while Store setters change the value silently; BorderColorHot, the shadow and the
// highlights belong to the second kind.
TEST(TabAppearance, WritersAndInitialValues)
{
    using A = TCustomTabAppearance;
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, BorderColor, clBtnFace, OnChange),
            APPEARANCE_ROW(A, TColor, BorderColorHot, 0xFF0000, Store),
            APPEARANCE_ROW(A, TColor, BorderColorSelected, clBtnFace, OnChange),
            APPEARANCE_ROW(A, TColor, BorderColorSelectedHot, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, BorderColorDisabled, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, BorderColorDown, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, Color, clBtnFace, OnChange),
            APPEARANCE_ROW(A, TColor, ColorTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorSelected, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorSelectedTo, clBtnFace, OnChange),
            APPEARANCE_ROW(A, TColor, ColorDisabled, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorDisabledTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorHot, 0x00FFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorHotTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirror, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorHot, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorHotTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorSelected, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorSelectedTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorDisabled, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorDisabledTo, clNone, OnChange),
            APPEARANCE_ROW(A, TColor, TextColor, 0xFF0000, OnChange),
            APPEARANCE_ROW(A, TColor, TextColorHot, 0xFF0000, OnChange),
            APPEARANCE_ROW(A, TColor, TextColorSelected, 0xFF0000, OnChange),
            APPEARANCE_ROW(A, TColor, TextColorDisabled, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ShadowColor, 0xE8C7AE, Store),
            APPEARANCE_ROW(A, TColor, HighLightColor, 0xFFFABF, Store),
            APPEARANCE_ROW(A, TColor, HighLightColorHot, 0xFDF4ED, Store),
            APPEARANCE_ROW(A, TColor, HighLightColorSelected, 0x63CCF8, Store),
            APPEARANCE_ROW(A, TColor, HighLightColorSelectedHot, 0xBDFFFF, Store),
            APPEARANCE_ROW(A, TColor, HighLightColorDown, 0xFFFBD0, Store),
        },
        kRed, kGreen);
    // The gradient kinds all start as ggVertical and all notify; there is no Store row among them.
    CheckWriterRows<A, TG>(
        {
            APPEARANCE_ROW(A, TG, Gradient, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientMirror, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientHot, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientMirrorHot, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientSelected, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientMirrorSelected, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientDisabled, TG::ggVertical, OnChange),
            APPEARANCE_ROW(A, TG, GradientMirrorDisabled, TG::ggVertical, OnChange),
        },
        TG::ggRadial, TG::ggVertical);
}

// The background is an object of its own, so its notice has to travel through the tab appearance
// to reach the Counter. Replacing the whole background takes a different path from setting one of
// its colours and sends nothing.
TEST(TabAppearance, BackgroundGradientNotifiesTheTabAppearance)
{
    TTabAppearance t;
    Counter c(t);
    EXPECT_EQ(t.BackGround().Color(), 0xFFFFFFu);
    EXPECT_EQ(t.BackGround().ColorTo(), clBtnFace);
    EXPECT_EQ(t.BackGround().Steps(), 64);
    EXPECT_EQ(t.BackGround().Direction(), TGradientDirection::gdHorizontal);
    t.BackGround().SetColor(0xFFFFFF); // an always writer: equal values notify too
    EXPECT_EQ(c.n, 1);
    TGradientBackground g;
    g.SetColor(kRed);
    t.SetBackGround(g); // copying is silent
    EXPECT_EQ(c.n, 1);
    EXPECT_EQ(t.BackGround().Color(), kRed);
}

// The size is fixed when the object is built: 8 at 72 and 96 pixels per inch, 9 at 120.
TEST(TabAppearance, FontFollowsThePixelsPerInchAtCreation)
{
    struct Case {
        int ppi;
        int size;
    };
    for (const Case k : { Case { 96, 8 }, Case { 120, 9 }, Case { 72, 8 } }) {
        SCOPED_TRACE(k.ppi);
        SetToolBarPixelsPerInch(k.ppi);
        TCustomTabAppearance t;
        // The setting is global, so it is put back at once and neither the later cases nor the
        // other tests inherit it.
        SetToolBarPixelsPerInch(96);
        EXPECT_EQ(t.Font().Name(), "Segoe UI");
        EXPECT_EQ(t.Font().Size(), k.size);
        EXPECT_TRUE(t.Font().Style().Empty());
        // Back to the system font: name and size, not the 8 pt adjustment.
        t.SetSystemFont(false);
        t.SetSystemFont(true);
        EXPECT_EQ(t.Font().Size(), 9);
    }
}

TEST(TabAppearance, ClearColorsSetsEveryColourToNoneSilently)
{
    TTabAppearance t;
    // Neither of these is a starting value, so the checks at the end can tell "left alone" from
    // "reset to default".
    t.SetGradientHot(TG::ggRadial);
    t.BackGround().SetColor(kRed);
    Counter c(t);
    t.ClearColors();
    // Clearing sends no notice at all, so a caller that needs a repaint has to ask for it by other
    // means.
    EXPECT_EQ(c.n, 0);
    EXPECT_EQ(TabColors(t), std::vector<TColor>(32, clNone));
    EXPECT_EQ(t.Gradient(), TG::ggVertical);
    EXPECT_EQ(t.GradientHot(), TG::ggRadial);
    EXPECT_EQ(t.BackGround().Color(), kRed);
    EXPECT_EQ(t.Font().Name(), "Segoe UI");
}

TEST(TabAppearance, AssignCopiesAllButSystemFontAndIgnoresOtherClasses)
{
    TTabAppearance source;
    // With each source colour at clNone, a colour that Assign missed would still show the target's
    // default wherever that default is a real colour, such as the blue border.
    source.ClearColors();
    source.SetHighLightColorDown(kRed);
    source.SetGradientMirrorDisabled(TG::ggDiagonalForward);
    source.BackGround().SetSteps(5);
    TFont f;
    f.SetName("Arial");
    source.SetFont(f);
    source.SetSystemFont(false);

    TCustomTabAppearance t;
    Counter c(t);
    // The target's two text colours start as blue and become clNone, so each of their setters sees
    // a difference and sends one notice.
    t.Assign(&source);
    // TextColor and TextColorHot go through their writers; the background copy is silent.
    EXPECT_EQ(c.n, 2);
    auto expected = std::vector<TColor>(32, clNone);
    expected.back() = kRed;
    EXPECT_EQ(TabColors(t), expected);
    EXPECT_EQ(t.GradientMirrorDisabled(), TG::ggDiagonalForward);
    EXPECT_EQ(t.BackGround().Steps(), 5);
    // The face is copied although the flag that marks a system font is not: the target reports
    // Arial and still says SystemFont is true.
    EXPECT_EQ(t.Font().Name(), "Arial");
    EXPECT_TRUE(t.SystemFont());

    TGroupAppearance group;
    // A foreign class is ignored without an exception, and the check after it shows that the
    // values copied before are still there.
    EXPECT_NO_THROW(t.Assign(&group));
    EXPECT_EQ(t.HighLightColorDown(), kRed);
}

// The shadow and highlight colours only store, as they do on the tab appearance. The steps and
// both gradient kinds notify.
TEST(VistaBackground, WritersAndInitialValues)
{
    using A = TVistaPageBackground;
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, BorderColor, 0x808080, OnChange),
            APPEARANCE_ROW(A, TColor, Color, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirror, 0xC0C0C0, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ShadowColor, 0xC4AA96, Store),
            APPEARANCE_ROW(A, TColor, HighLightColor, 0xFDF9CE, Store),
        },
        kRed, kGreen);
    CheckWriterRows<A, TG>({ APPEARANCE_ROW(A, TG, Gradient, TG::ggVertical, OnChange),
                               APPEARANCE_ROW(A, TG, GradientMirror, TG::ggVertical, OnChange) },
        TG::ggRadial, TG::ggVertical);
    CheckWriterRows<A, int>({ APPEARANCE_ROW(A, int, Steps, 64, OnChange) }, 16, 32);
    using T = TVistaTextBackground;
    CheckWriterRows<T, TColor>({ APPEARANCE_ROW(T, TColor, TextColor, 0xFF0000, OnChange),
                                   APPEARANCE_ROW(T, TColor, TextColorExtended, 0x808080, OnChange) },
        kRed, kGreen);
}

// Shadow and highlight have silent setters, so a forgotten copy of either would never show in the
// notice count. They are therefore checked by value.
TEST(VistaBackground, AssignCopiesShadowAndHighlightAndRefusesOtherClasses)
{
    TVistaPageBackground source;
    source.SetShadowColor(kRed);
    source.SetHighLightColor(kGreen);
    source.SetSteps(9);
    source.SetBorderColor(1);
    source.SetGradient(TG::ggRadial);
    TVistaPageBackground page;
    Counter c(page);
    page.Assign(&source);
    // The border colour and the steps differ too, yet cause no notice, so Assign writes them
    // without their notifying setters.
    EXPECT_EQ(c.n, 1); // only the gradient kind, through its writer
    EXPECT_EQ(page.ShadowColor(), kRed);
    EXPECT_EQ(page.HighLightColor(), kGreen);
    EXPECT_EQ(page.Steps(), 9);
    EXPECT_EQ(page.BorderColor(), 1);
    EXPECT_EQ(page.Gradient(), TG::ggRadial);
    // A gradient background also has colours and steps, but similar members are not enough: Assign
    // goes by class.
    TGradientBackground stranger;
    EXPECT_THROW(page.Assign(&stranger), EConvertError);
}

// Assign works in two depths. From a plain background it takes only the shared part and leaves
// text colours and font alone; from another text background it takes those as well.
TEST(VistaTextBackground, FontAndAssignFromAPlainBackground)
{
    TVistaTextBackground text;
    EXPECT_EQ(text.Font().Name(), "Segoe UI");
    EXPECT_EQ(text.Font().Size(), 8);
    EXPECT_TRUE(text.Font().Style().Empty());
    text.SetTextColor(kRed);

    TVistaBackground plain;
    plain.SetColor(kGreen);
    text.Assign(&plain);
    EXPECT_EQ(text.Color(), kGreen);
    EXPECT_EQ(text.TextColor(), kRed);
    EXPECT_EQ(text.Font().Size(), 8);

    TVistaTextBackground source;
    source.SetTextColorExtended(kGreen);
    TFont f;
    f.SetName("Arial");
    f.SetSize(14);
    source.SetFont(f);
    text.Assign(&source);
    // The source never set this colour, so its starting blue replaces the red set earlier. Assign
    // copies defaults like any other value.
    EXPECT_EQ(text.TextColor(), 0xFF0000u);
    EXPECT_EQ(text.TextColorExtended(), kGreen);
    EXPECT_EQ(text.Font().Name(), "Arial");
    TMirrorGradient stranger;
    EXPECT_THROW(text.Assign(&stranger), EConvertError);

    // Drops the Arial 14 taken from the source. Returning to the system font gives size 9, not the
    // 8 the object was created with, as on the tab appearance.
    text.SetSystemFont(false);
    text.SetSystemFont(true);
    EXPECT_EQ(text.Font().Name(), "Segoe UI");
    EXPECT_EQ(text.Font().Size(), 9);
}

TEST(GroupAppearance, WritersInitialValuesAndFont)
{
    using A = TGroupAppearance;
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, Background, clInfoBk, OnChange),
            APPEARANCE_ROW(A, TColor, BorderColor, 0xA3B8AC, OnChange),
            APPEARANCE_ROW(A, TColor, Color, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirror, 0xC0C0C0, OnChange),
            APPEARANCE_ROW(A, TColor, ColorMirrorTo, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, TextColor, 0xFF0000, OnChange),
        },
        kRed, kGreen);
    CheckWriterRows<A, TG>({ APPEARANCE_ROW(A, TG, Gradient, TG::ggVertical, OnChange),
                               APPEARANCE_ROW(A, TG, GradientMirror, TG::ggVertical, OnChange) },
        TG::ggRadial, TG::ggVertical);
    TGroupAppearance g;
    EXPECT_EQ(g.Font().Name(), "Segoe UI");
    // The group's own font starts at 9, one point larger than the tab and text background fonts at
    // 96 pixels per inch.
    EXPECT_EQ(g.Font().Size(), 9);
    EXPECT_EQ(g.Steps(), 64);
}

// One table row: a label for the failure trace, the action on a fresh group, and the exact number
// of notices the group should send.
struct GroupChange {
    const char* what;
    std::function<void(TGroupAppearance&)> change;
    int changes;
};

// Notices climb from part to owner, for the toolbar's gradients over two levels: gradient, toolbar
// appearance, group. One change has to arrive as exactly one notice, and a setter that only stores
// gives the group nothing to pass on.
TEST(GroupAppearance, ChangesInsideItsPartsNotifyTheGroup)
{
    const std::vector<GroupChange> cases {
        { "TabAppearance.ColorHot", [](auto& g) { g.TabAppearance().SetColorHot(kRed); }, 1 },
        { "TabAppearance.BorderColorHot (store)", [](auto& g) { g.TabAppearance().SetBorderColorHot(kRed); },
            0 },
        { "CaptionAppearance.CaptionColor", [](auto& g) { g.CaptionAppearance().SetCaptionColor(kRed); }, 1 },
        { "PageAppearance.Color", [](auto& g) { g.PageAppearance().SetColor(kRed); }, 1 },
        { "ToolBarAppearance.BorderColor", [](auto& g) { g.ToolBarAppearance().SetBorderColor(kRed); }, 1 },
        // Mended: the toolbar's gradients reach the group, so the ribbon does not keep stale colours.
        { "ToolBarAppearance.Color.ColorTo", [](auto& g) { g.ToolBarAppearance().Color().SetColorTo(kRed); },
            1 },
        { "ToolBarAppearance.ColorHot.Color",
            [](auto& g) { g.ToolBarAppearance().ColorHot().SetColor(kRed); }, 1 },
        { "SetTabAppearance (silent copy)",
            [](auto& g) {
                // Handing over a complete part is silent, even though setting the same colour on
                // the group's own part sends a notice, as the first row shows.
                TCustomTabAppearance t;
                t.SetColorHot(kRed);
                g.SetTabAppearance(t);
            },
            0 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new group for each case, so no count or colour carries over from the row before.
        TGroupAppearance g;
        Counter c(g);
        k.change(g);
        EXPECT_EQ(c.n, k.changes);
    }
}

TEST(GroupAppearance, AssignCopiesEveryPartAndRefusesOtherClasses)
{
    TGroupAppearance source;
    source.SetBackground(kRed);
    source.SetColorMirror(kGreen);
    source.SetGradientMirror(TG::ggRadial);
    // The parts get the values 1 to 5, all different, so a copy that ends up in the wrong part or
    // field shows as a wrong number.
    source.CaptionAppearance().SetCaptionColor(1);
    source.PageAppearance().SetShadowColor(2);
    source.TabAppearance().SetColorHot(3);
    source.ToolBarAppearance().ColorHot().SetColor(4);
    source.ToolBarAppearance().SetBorderColorHot(5);
    TGroupAppearance g;
    Counter c(g);
    g.Assign(&source);
    EXPECT_EQ(g.Background(), kRed);
    EXPECT_EQ(g.ColorMirror(), kGreen);
    EXPECT_EQ(g.GradientMirror(), TG::ggRadial);
    EXPECT_EQ(g.CaptionAppearance().CaptionColor(), 1);
    EXPECT_EQ(g.PageAppearance().ShadowColor(), 2);
    EXPECT_EQ(g.TabAppearance().ColorHot(), 3);
    EXPECT_EQ(g.ToolBarAppearance().ColorHot().Color(), 4);
    EXPECT_EQ(g.ToolBarAppearance().BorderColorHot(), 5);
    EXPECT_EQ(c.n, 1); // the gradient kind through its writer; the parts copy silently
    // The group holds a tab appearance as one of its parts, but does not accept one as the source
    // of a whole Assign.
    TCustomTabAppearance tab;
    EXPECT_THROW(g.Assign(&tab), EConvertError);
}

// The normal gradient starts from white to the button face, while the hot one starts with both
// colours at clNone.
TEST(ToolBarAppearance, InitialValuesWritersAndAssign)
{
    using A = TToolBarAppearance;
    CheckWriterRows<A, TColor>({ APPEARANCE_ROW(A, TColor, BorderColor, clNone, OnChange),
                                   APPEARANCE_ROW(A, TColor, BorderColorHot, clNone, OnChange) },
        kRed, kGreen);
    TToolBarAppearance t;
    EXPECT_EQ(t.Color().Color(), 0xFFFFFFu);
    EXPECT_EQ(t.Color().ColorTo(), clBtnFace);
    EXPECT_EQ(t.ColorHot().Color(), clNone);
    EXPECT_EQ(t.ColorHot().ColorTo(), clNone);
    EXPECT_EQ(t.ColorHot().Steps(), 64);
    EXPECT_EQ(t.ColorHot().Direction(), TGradientDirection::gdHorizontal);

    TToolBarAppearance source;
    source.Color().SetColor(kRed);
    source.ColorHot().SetColorTo(kGreen);
    source.SetBorderColor(1);
    source.SetBorderColorHot(2);
    Counter c(t);
    t.Assign(&source);
    // Both gradients and both borders changed without a notice. This differs from the group, whose
    // own Assign sends one for its gradient kind, so code that copies only a toolbar appearance
    // must refresh for itself.
    EXPECT_EQ(c.n, 0);
    EXPECT_EQ(t.Color().Color(), kRed);
    EXPECT_EQ(t.ColorHot().ColorTo(), kGreen);
    EXPECT_EQ(t.BorderColor(), 1);
    EXPECT_EQ(t.BorderColorHot(), 2);
    TGradientBackground stranger;
    EXPECT_THROW(t.Assign(&stranger), EConvertError);
}

// All six colours and the steps notify when set directly. Assign follows its own rule, which the
// next test covers.
TEST(QATAppearance, WritersInitialValuesAndAssign)
{
    using A = TQATAppearance;
    CheckWriterRows<A, TColor>(
        {
            APPEARANCE_ROW(A, TColor, BorderColor, 0x808080, OnChange),
            APPEARANCE_ROW(A, TColor, Color, 0xFFFFFF, OnChange),
            APPEARANCE_ROW(A, TColor, ColorTo, 0xC0C0C0, OnChange),
            APPEARANCE_ROW(A, TColor, FullSizeBorderColor, 0xC59F81, OnChange),
            APPEARANCE_ROW(A, TColor, FullSizeColor, 0xE3B28D, OnChange),
            APPEARANCE_ROW(A, TColor, FullSizeColorTo, 0xE3B28D, OnChange),
        },
        kRed, kGreen);
    CheckWriterRows<A, int>({ APPEARANCE_ROW(A, int, Steps, 64, OnChange) }, 16, 32);
    TVistaPageBackground stranger;
    TQATAppearance q;
    EXPECT_THROW(q.Assign(&stranger), EConvertError);
}

// Assign copies the six colours with one notice when any differed (so a toolbar never keeps a
// stale colour), none when all agree, and leaves Steps alone.
TEST(QATAppearance, AssignNotifiesOnceForAnyDifferenceAndKeepsSteps)
{
    // The change is made to the source, not to the target. A row therefore says which difference
    // Assign finds and how many notices it sends for it.
    struct Row {
        const char* name;
        std::function<void(TQATAppearance&)> change;
        int notices;
    };
    const std::vector<Row> rows = {
        { "nothing differs", [](TQATAppearance&) {}, 0 },
        { "only Steps differs", [](TQATAppearance& a) { a.SetSteps(3); }, 0 },
        { "BorderColor", [](TQATAppearance& a) { a.SetBorderColor(kRed); }, 1 },
        { "Color", [](TQATAppearance& a) { a.SetColor(kRed); }, 1 },
        { "ColorTo", [](TQATAppearance& a) { a.SetColorTo(kRed); }, 1 },
        { "FullSizeBorderColor", [](TQATAppearance& a) { a.SetFullSizeBorderColor(kRed); }, 1 },
        { "FullSizeColor", [](TQATAppearance& a) { a.SetFullSizeColor(kRed); }, 1 },
        { "FullSizeColorTo", [](TQATAppearance& a) { a.SetFullSizeColorTo(kRed); }, 1 },
        { "all six",
            [](TQATAppearance& a) {
                // Six different values, so a mix-up between two fields would show. Six differences
                // still have to give one notice, not six.
                a.SetBorderColor(1), a.SetColor(2), a.SetColorTo(3);
                a.SetFullSizeBorderColor(4), a.SetFullSizeColor(5), a.SetFullSizeColorTo(6);
            },
            1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TQATAppearance source;
        r.change(source);
        TQATAppearance q;
        // 40 is neither the starting 64 nor the 3 that one row gives the source, so steps copied
        // by mistake cannot pass unseen. It is set before the Counter is attached, because this
        // setter notifies.
        q.SetSteps(40);
        Counter c(q);
        q.Assign(&source);
        EXPECT_EQ(c.n, r.notices);
        // The colours are compared on each row, including those without a notice, so a missed copy
        // fails even where the count is right.
        EXPECT_EQ(q.BorderColor(), source.BorderColor());
        EXPECT_EQ(q.Color(), source.Color());
        EXPECT_EQ(q.ColorTo(), source.ColorTo());
        EXPECT_EQ(q.FullSizeBorderColor(), source.FullSizeBorderColor());
        EXPECT_EQ(q.FullSizeColor(), source.FullSizeColor());
        EXPECT_EQ(q.FullSizeColorTo(), source.FullSizeColorTo());
        EXPECT_EQ(q.Steps(), 40);
    }
}

} // namespace
