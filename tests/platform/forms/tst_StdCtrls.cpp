#include "platform/forms/StdCtrls.h"

#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace plat;

TEST(CheckBox, SettingCheckedFromCodeFiresClickOnlyOnChange)
{
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    int clicks = 0;
    box->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, box);
        ++clicks;
    };
    box->SetChecked(true);
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(static_cast<QCheckBox*>(box->Widget())->isChecked());
}

TEST(CheckBox, AUserClickTogglesAndFiresClick)
{
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 100, 20);
    form.Show();
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    box->SetEnabled(false);
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(clicks, 1) << "a disabled box takes no clicks";
}

TEST(CheckBox, ControlsTakeTheirValuesSilentlyWhileTheFormIsBuilt)
{
    TForm form(nullptr);
    form.BeginLoading();
    auto* box = new TCheckBox(&form);
    auto* edit = new TEdit(&form);
    int events = 0;
    box->OnClick = [&](TObject*) { ++events; };
    edit->OnChange = [&](TObject*) { ++events; };
    box->SetChecked(true);
    edit->SetText("8899");
    form.EndLoading();
    EXPECT_EQ(events, 0);
    box->SetChecked(false);
    edit->SetText("8898");
    EXPECT_EQ(events, 2);
}
