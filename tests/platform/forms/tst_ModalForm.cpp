// Modal forms: the loop ends on a button's modal result, Enter and Escape reach the default and
// cancel buttons, a close gives mrCancel.

#include "platform/classes/Thread.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

struct Dialog {
    Dialog()
        : form(nullptr)
        , edit(new TEdit(&form))
        , ok(new TButton(&form))
        , cancel(new TButton(&form))
    {
        form.SetClientSize(200, 100);
        for (TControl* c : std::initializer_list<TControl*> { edit, ok, cancel })
            c->SetParent(&form);
        ok->SetDefault(true);
        ok->ModalResult = mrOk;
        cancel->SetCancel(true);
        cancel->ModalResult = mrCancel;
        ok->OnClick = [this](TObject*) { ++okClicks; };
    }
    // Runs the form modally; `act` runs inside its loop.
    int run(std::function<void()> act)
    {
        TThread::Queue(std::move(act));
        return form.ShowModal();
    }
    TForm form;
    TEdit* edit;
    TButton* ok;
    TButton* cancel;
    int okClicks = 0;
};

TEST(ModalForm, EachWayOutGivesItsResult)
{
    struct Case {
        const char* name;
        std::function<void(Dialog&)> act;
        int result;
    };
    const Case cases[] = {
        { "ok click", [](Dialog& d) { QTest::mouseClick(d.ok->Widget(), Qt::LeftButton); }, mrOk },
        { "cancel click", [](Dialog& d) { QTest::mouseClick(d.cancel->Widget(), Qt::LeftButton); },
            mrCancel },
        { "enter in the edit", [](Dialog& d) { QTest::keyClick(d.edit->Widget(), Qt::Key_Return); }, mrOk },
        { "escape", [](Dialog& d) { QTest::keyClick(d.edit->Widget(), Qt::Key_Escape); }, mrCancel },
        { "close", [](Dialog& d) { d.form.Close(); }, mrCancel },
        { "result set by code", [](Dialog& d) { d.form.SetModalResult(7); }, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        EXPECT_EQ(d.run([&] { c.act(d); }), c.result);
        EXPECT_FALSE(d.form.Visible());
        EXPECT_FALSE(d.form.Modal());
        EXPECT_EQ(d.okClicks, c.result == mrOk ? 1 : 0);
    }
}

TEST(ModalForm, ADisabledDefaultButtonIsNotClicked)
{
    Dialog d;
    d.ok->SetEnabled(false);
    EXPECT_EQ(d.run([&] {
        QTest::keyClick(d.edit->Widget(), Qt::Key_Return);
        EXPECT_EQ(d.form.ModalResult(), mrNone);
        d.form.Close();
    }),
        mrCancel);
    EXPECT_EQ(d.okClicks, 0);
}

} // namespace
