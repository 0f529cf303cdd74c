// The Tab order of a window's controls: the list, the next control with its filters, and the
// host's focus chain following the same order.

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/TabOrder.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

// A form holding, in joining order: e1, a panel (b1, b2, and later b3), e2, a hidden e3, a
// disabled e4 and a label; b2 first in the panel, e2 then e1 first on the form.
struct TabForm {
    TabForm()
        : form(nullptr)
    {
        e1 = Join(new TEdit(&form), &form, "e1");
        panel = Join(new TPanel(&form), &form, "panel");
        b1 = Join(new TButton(&form), panel, "b1");
        b2 = Join(new TButton(&form), panel, "b2");
        b2->SetTabOrder(0);
        e2 = Join(new TEdit(&form), &form, "e2");
        b3 = Join(new TButton(&form), panel, "b3"); // joins the panel after e2 joined the form
        e3 = Join(new TEdit(&form), &form, "e3");
        e3->Hide();
        e4 = Join(new TEdit(&form), &form, "e4");
        e4->SetEnabled(false);
        label = Join(new TLabel(&form), &form, "label");
        e2->SetTabOrder(0);
        e1->SetTabOrder(1);
    }
    template <class T> T* Join(T* control, TControl* parent, const std::string& name)
    {
        control->SetName(name);
        control->SetParent(parent);
        return control;
    }
    std::vector<std::string> Names(const std::vector<TControl*>& list) const
    {
        std::vector<std::string> names;
        for (const TControl* c : list)
            names.push_back(c ? c->Name() : "(none)");
        return names;
    }
    TForm form;
    TControl *e1, *panel, *b1, *b2, *e2, *b3, *e3, *e4, *label;
};

// The control the host's Tab key goes to from `from`: the next widget in its focus chain that
// stands for a control and takes the keyboard focus.
TControl* HostNext(TControl* from, bool forward)
{
    QWidget* w = from->Widget();
    const QWidget* window = w->window();
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == from->Widget())
            return nullptr;
        TControl* c = TControl::FromWidget(w);
        if (c && c->Widget() == w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(const_cast<QWidget*>(window)))
            return c;
    }
}

TEST(TabOrder, TheListGoesByTabOrderThenJoiningOrderDepthFirst)
{
    TabForm t;
    std::vector<TControl*> list;
    GetTabOrderList(t.form, list);
    EXPECT_EQ(t.Names(list),
        (std::vector<std::string> { "e2", "e1", "panel", "b2", "b1", "b3", "e3", "e4", "label" }));
    list.clear();
    GetTabOrderList(*t.panel, list);
    EXPECT_EQ(t.Names(list), (std::vector<std::string> { "b2", "b1", "b3" }));
}

TEST(TabOrder, FindNextControlFilters)
{
    TabForm t;
    struct Case {
        const char* name;
        TControl* TabForm::*current; // null member: no current control
        bool forward, tabStop, parent;
        const char* expected;
    };
    const Case cases[] = {
        { "next tab stop", &TabForm::e2, true, true, false, "e1" },
        { "into the panel", &TabForm::e1, true, true, false, "b2" },
        { "wraps past hidden, disabled and label", &TabForm::b3, true, true, false, "e2" },
        { "backward wraps", &TabForm::e2, false, true, false, "b3" },
        { "any focusable control", &TabForm::e1, true, false, false, "panel" },
        { "only the form's own children", &TabForm::e1, true, true, true, "e2" },
        { "no current: the first", nullptr, true, true, false, "e2" },
        { "no current backward: the last", nullptr, false, true, false, "b3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TControl* current = c.current ? t.*(c.current) : nullptr;
        TControl* next = FindNextControl(t.form, current, c.forward, c.tabStop, c.parent);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Name(), c.expected);
    }
    TForm empty(nullptr);
    auto* label = new TLabel(&empty);
    label->SetParent(&empty);
    EXPECT_EQ(FindNextControl(empty, nullptr, true, true, false), nullptr);
    EXPECT_EQ(FindNextControl(empty, label, true, false, false), label); // itself, round the list
}

TEST(TabOrder, TheHostsFocusChainAgreesWithFindNextControl)
{
    TabForm t;
    t.form.Show();
    auto agree = [&t] {
        std::vector<TControl*> list;
        GetTabOrderList(t.form, list);
        int stops = 0;
        for (TControl* c : list) {
            if (!TabStop(*c) || !c->Showing() || !c->Enabled())
                continue;
            ++stops;
            SCOPED_TRACE(c->Name());
            EXPECT_EQ(HostNext(c, true), FindNextControl(t.form, c, true, true, false));
            EXPECT_EQ(HostNext(c, false), FindNextControl(t.form, c, false, true, false));
        }
        EXPECT_EQ(stops, 5);
    };
    agree();
    // Reordered and moved: the panel comes first, then b1 leaves it for the form.
    t.panel->SetTabOrder(0);
    t.b1->SetParent(&t.form);
    std::vector<TControl*> list;
    GetTabOrderList(t.form, list);
    EXPECT_EQ(t.Names(list),
        (std::vector<std::string> { "panel", "b2", "b3", "e2", "e1", "e3", "e4", "label", "b1" }));
    agree();
}

} // namespace
