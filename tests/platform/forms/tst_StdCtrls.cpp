/*
 * Checks how check boxes, edits, labels and combo boxes behave towards a program, a user and
 * assistive technology. Values are set through the controls' own methods, and the outcome is read
 * from counting handlers, from the Qt widget underneath or from its accessible interface. Mouse
 * and tool tip events go straight to the widget, so no real pointer is involved. The label and
 * combo box tests run tables of cases, with a new control on the same form for each row.
 */
#include "platform/forms/StdCtrls.h"

#include "platform/forms/Form.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <string>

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
    // Setting the value it already has is no change, so three calls make two clicks.
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    // The Qt widget is asked as well, so that what the user sees agrees with the last value set.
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
    // The box has no caption, so the click goes near the left edge, at half of the height of 20,
    // where the check mark is drawn.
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
    // The handlers are attached before the values are set, so an event fired during loading would
    // be counted. The controls have no parent here, only the form as owner.
    form.BeginLoading();
    auto* box = new TCheckBox(&form);
    auto* edit = new TEdit(&form);
    int events = 0;
    box->OnClick = [&](TObject*) { ++events; };
    edit->OnChange = [&](TObject*) { ++events; };
    box->SetChecked(true);
    edit->SetText("8899");
    form.EndLoading();
    // Checked after EndLoading, so events merely held back until then would fail as well.
    EXPECT_EQ(events, 0);
    // Once loading is over, one change of the box and one of the edit make two events.
    box->SetChecked(false);
    edit->SetText("8898");
    EXPECT_EQ(events, 2);
}

// A label with the word ellipsis shows, when its caption is too wide, only whole words before "…" and
// the whole caption as its tool tip (its own hint instead, when it has one); a single word too wide
// is cut within, and a caption that fits shows whole with no tip.
TEST(Label, WordEllipsisShowsWholeWordsAndTheWholeCaptionAsToolTip)
{
    TForm form(nullptr);
    form.SetClientSize(400, 100);
    form.Show();
    const std::string status
        = "The clock may still be in its bootloader: switch it off and on, then upload again";
    const struct {
        std::string caption;
        int width;
        std::string hint;
        bool cut;
    } rows[] = {
        { status, 248, "", true },
        { status, 120, "", true },
        { "Settings: file-cannot-be-written-anywhere-at-all", 150, "", true },
        { "Bootloader-without-any-blank-in-its-name", 60, "", true },
        { status, 150, "its own hint", true },
        { "Upload OK", 248, "", false },
    };
    const QChar dots(0x2026);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption + " in " + std::to_string(row.width));
        // The labels of earlier rows stay on the form at the same place; this does no harm,
        // because the help event is sent to this label's widget and not to a point on the screen.
        auto* label = new TLabel(&form);
        label->SetParent(&form);
        label->SetBounds(0, 0, row.width, 16);
        label->SetEllipsisPosition(TEllipsisPosition::epWordEllipsis);
        label->SetHint(row.hint);
        label->SetCaption(row.caption);
        const QString full = QString::fromStdString(row.caption);
        const QString shown = QString::fromStdString(label->ShownCaption());
        // Measured in the label's own font, so the test needs no fixed cut position, which would
        // vary with the fonts installed.
        EXPECT_LE(QFontMetrics(label->Widget()->font()).horizontalAdvance(shown), row.width);
        EXPECT_EQ(label->Caption(), row.caption);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->Widget()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label->Widget(), &help);
        if (!row.cut) {
            EXPECT_EQ(shown, full);
            // An event left unaccepted means that neither the label nor the form behind it showed
            // a tip.
            EXPECT_FALSE(help.isAccepted()) << "no tip";
            continue;
        }
        ASSERT_TRUE(shown.endsWith(dots)) << shown.toStdString();
        // The ellipsis is a single character, so dropping one leaves exactly the part taken from
        // the caption.
        const QString head = shown.chopped(1);
        ASSERT_TRUE(full.startsWith(head)) << shown.toStdString();
        // A head with a blank in it holds more than one word, so the caption must go on with a
        // blank right after it: "The clock may" has 13 characters, and the caption's character 13
        // is a blank. A hyphen does not count as a break, and a head that kept its trailing blank
        // would fail. A head without a blank may end anywhere, but not be empty.
        if (full.left(head.size()).contains(QLatin1Char(' ')))
            EXPECT_EQ(full.at(head.size()), QLatin1Char(' ')) << "cut within a word: " << shown.toStdString();
        else
            EXPECT_GT(head.size(), 0) << "a word alone is cut within, not dropped";
        EXPECT_EQ(QToolTip::text(), row.hint.empty() ? full : QString::fromStdString(row.hint));
        QToolTip::hideText();
        // Wider again, the whole caption shows.
        label->SetWidth(2000);
        EXPECT_EQ(label->ShownCaption(), row.caption);
    }
}

// A combo box reads to assistive technology by the name it was given and its chosen text as its
// value, editable or not (the edit field of an editable one under the same name); without a name it
// reads by its text, as before.
TEST(ComboBox, AssistiveTechnologyReadsItsGivenNameAndItsTextAsValue)
{
    TForm form(nullptr);
    form.Show();
    const struct {
        TComboBoxStyle style;
        std::string name;
        std::string text;
    } rows[] = {
        { TComboBoxStyle::csDropDownList, "Snooze count", "3x" },
        { TComboBoxStyle::csDropDown, "Serial port", "/dev/ttyUSB1" },
        { TComboBoxStyle::csDropDownList, "", "3x" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* box = new TComboBox(&form);
        box->SetParent(&form);
        box->SetStyle(row.style);
        box->SetItems({ "1x", "3x", "/dev/ttyUSB1" });
        box->SetAccessibleName(row.name);
        // The text is one of the items in each row, so a box that only lets the user choose from
        // its list can take it too.
        box->SetText(row.text);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box->Widget());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), row.name.empty() ? row.text : row.name);
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), row.text);
        const bool editable = row.style == TComboBoxStyle::csDropDown;
        // The list is child 0 in both styles; an editable box adds its edit field as child 1.
        ASSERT_EQ(a->childCount(), editable ? 2 : 1);
        EXPECT_EQ(a->child(0)->role(), QAccessible::List) << "the items' list";
        EXPECT_EQ(a->indexOfChild(a->child(0)), 0);
        if (editable) {
            EXPECT_EQ(a->child(1)->role(), QAccessible::EditableText);
            EXPECT_EQ(a->child(1)->text(QAccessible::Name).toStdString(), row.name);
        }
        // The interface obtained earlier is asked again, so the value has to follow the box and
        // not stay as it was at the query.
        box->SetText("1x");
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "1x");
        EXPECT_TRUE(a->state().expandable);
        ASSERT_NE(a->actionInterface(), nullptr);
        // The box must offer the action that opens its list, so that assistive technology can do
        // so without a mouse or key.
        EXPECT_TRUE(
            a->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
}
