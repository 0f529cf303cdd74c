// Fixed colours under a dark desktop palette: a control given a fixed colour draws its own and its
// children's default text in the colour that reads on it, and on a light one its children's boxes
// keep the standard scheme; fonts with a colour of their own keep it; the rest follows the palette.
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include "TextContrast.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;

namespace {

QColor Role(TControl* c, QPalette::ColorRole role)
{
    return c->Widget()->palette().color(QPalette::Active, role);
}

double Contrast(const QColor& a, const QColor& b)
{
    return contrast::Ratio(a.rgb(), b.rgb());
}

} // namespace

TEST(FixedColours, ChildrenOfAFixedColourReadOnItUnderADarkPalette)
{
    const contrast::ScopedPalette dark(contrast::DarkPalette());
    const struct {
        const char* name;
        TColor color;
    } grounds[] = { { "white", clWhite }, { "button face", clBtnFace }, { "light yellow", 0xF4FFFF },
        { "navy", clNavy }, { "black", clBlack } };
    for (const auto& g : grounds) {
        TForm form(nullptr);
        form.Font().SetName("Tahoma"); // a font left at the default colour
        form.SetColor(g.color);
        auto* label = new TLabel(&form);
        label->SetParent(&form);
        label->SetCaption("Select chip");
        label->Font().SetStyle({ TFontStyle::fsBold });
        auto* memo = new TMemo(&form);
        memo->SetParent(&form);
        const QColor ground = Role(&form, QPalette::Window);
        EXPECT_GE(Contrast(Role(label, QPalette::WindowText), ground), 4.5) << g.name;
        EXPECT_GE(Contrast(Role(memo, QPalette::Text), Role(memo, QPalette::Base)), 4.5) << g.name;
        if (ground.lightness() > 128) {
            EXPECT_EQ(Role(memo, QPalette::Base), QColor(Qt::white))
                << g.name << ": the standard scheme's boxes";
            EXPECT_EQ(Role(memo, QPalette::Button), QColor(0xF0, 0xF0, 0xF0)) << g.name;
        }
    }
}

TEST(FixedColours, OwnFontColoursStayAndDefaultFontsFollowThePalette)
{
    const contrast::ScopedPalette dark(contrast::DarkPalette());
    TForm form(nullptr);
    auto* plain = new TLabel(&form);
    plain->SetParent(&form);
    plain->Font().SetHeight(-13); // touched, colour left at the default
    auto* navy = new TLabel(&form);
    navy->SetParent(&form);
    navy->Font().SetColor(clNavy);
    EXPECT_EQ(Role(plain, QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(Role(navy, QPalette::WindowText), QColor(0, 0, 0x80));
    // Inside a white form the default text turns dark, the own colour stays.
    form.SetColor(clWhite);
    EXPECT_EQ(Role(plain, QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(Role(navy, QPalette::WindowText), QColor(0, 0, 0x80));
}
