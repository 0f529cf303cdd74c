#pragma once
// A shown, active form with an edit box (focused before Alt) and a ribbon pager whose pages carry
// key tips, each page holding toolbars of captioned glow buttons with key tips of their own; keys
// go to the form's window as the window system hands them over, timers tick on a manual source,
// and beeps are counted instead of sounded.

#include "PagerFixture.h"

#include "ui/controls/ShortCutHintWindow.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/forms/KeyWatch.h"
#include "platform/forms/MessageBeep.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/Timer.h"

#include "TestEnv.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace keytiptest {

struct KeyTipRibbon {
    KeyTipRibbon()
    {
        r.form.SetBounds(0, 0, 700, 320);
        r.pager->SetBounds(0, 0, 700, 149);
        edit = new plat::TEdit(&r.form);
        edit->SetParent(&r.form);
        edit->SetBounds(10, 200, 120, 24);
        beeps = 0;
        previousBeep = plat::SetMessageBeepHandler([this](plat::UINT) { ++beeps; });
    }
    ~KeyTipRibbon() { plat::SetMessageBeepHandler(previousBeep); }

    TDizPage* AddPage(const std::string& Caption, const std::string& Tip)
    {
        TDizPage* page = r.Add(Caption);
        page->SetShortCutHint(Tip);
        if (r.pager->ActivePageIndex() < 0)
            r.pager->SetActivePageIndex(0);
        return page;
    }
    // A toolbar on Page with one large glow button per key tip, named after its tip.
    TZuzAdirAdo* AddToolBar(TDizPage* Page, const std::vector<std::string>& Tips)
    {
        auto* bar = new TZuzAdirAdo(&r.form);
        bar->SetName("Group" + std::to_string(++bars));
        Page->AddZuzAdirAdo(bar);
        bar->MarkPropertiesLoaded();
        for (const std::string& tip : Tips) {
            auto* b = new TDizGlowButton(&r.form);
            b->SetCaption("Cmd" + tip);
            b->ShortCutHint = tip;
            b->SetParent(bar);
            b->SetAutoSize(true);
            b->SetTabStop(true);
            b->OnClick = [this, tip](plat::TObject*) { clicks.push_back(tip); };
            buttons[tip] = b;
        }
        Page->ArrangeToolBars();
        return bar;
    }
    // Shows the form, makes it active and puts the focus into the edit box.
    void Start()
    {
        r.form.Show();
        r.form.Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return r.form.Widget()->isActiveWindow(); }));
        edit->SetFocus();
        ASSERT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == edit; }));
    }
    QWindow* Window() { return r.form.Widget()->windowHandle(); }
    void Click(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QTest::keyClick(Window(), Key, Mods);
    }
    void Press(Qt::Key Key) { QTest::keyPress(Window(), Key); }
    void Release(Qt::Key Key) { QTest::keyRelease(Window(), Key); }
    // Alt pressed and released alone, then the pager's timer's next tick.
    void TapAlt()
    {
        Click(Qt::Key_Alt);
        ticks.Advance(50);
    }
    void Type(const std::string& Text)
    {
        for (char c : Text)
            Click(static_cast<Qt::Key>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    // Keys as the window system hands them over once a drop-down took the activation: to the
    // active window.
    void Key(Qt::Key K)
    {
        QWindow* active = QGuiApplication::focusWindow();
        QTest::keyClick(active ? active : Window(), K);
    }
    void Keys(const std::string& Text)
    {
        for (char c : Text)
            Key(static_cast<Qt::Key>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    bool Mode() const { return r.pager->TabShortCutHintShowing(); }
    static bool TipShown(const TShortCutHintWindow* W) { return W && W->Visible(); }
    bool TabTipShown(int Page) const { return TipShown(r.Page(Page)->ShortCutHintWindow()); }
    bool ButtonTipShown(const std::string& Tip) { return TipShown(buttons.at(Tip)->ShortCutHintWindow()); }
    // The key tips on screen, by text: the tabs' and the buttons'.
    std::vector<std::string> ShownTips()
    {
        std::vector<std::string> shown;
        for (int i = 0; i < r.pager->DizPageCount(); ++i)
            if (TabTipShown(i))
                shown.push_back(r.Page(i)->ShortCutHintWindow()->Caption());
        for (const auto& [tip, b] : buttons)
            if (TipShown(b->ShortCutHintWindow()))
                shown.push_back(b->ShortCutHintWindow()->Caption());
        return shown;
    }

    plat::TManualTickSource ticks; // first: the pager's timer starts while it is installed
    pagertest::Ribbon r { 700 };
    plat::TEdit* edit;
    std::map<std::string, TDizGlowButton*> buttons;
    std::vector<std::string> clicks;
    int beeps = 0;
    int bars = 0;
    plat::TMessageBeepHandler previousBeep;
};

} // namespace keytiptest
