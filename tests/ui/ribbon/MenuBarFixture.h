#pragma once
// A form with a menu-bar toolbar over a styled main menu: "&File" (New, Open, "&Recent" with two
// entries, Exit), "&Edit" (Cut, Copy), "&Cmd" (a command item with its own click) and "&View"
// (Zoom), every click written to `log`; and steps run inside the nested loops a test starts.

#include "ToolBarFixture.h"

#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/menubar/ToolBarMenuBar.h"

#include "platform/classes/Thread.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace toolbartest {

struct MenuBar {
    MenuBar()
    {
        form.SetBounds(100, 100, 640, 200);
        menu = new TDizMainMenu(&form);
        file = Top("&File", { "&New", "&Open", "&Recent", "E&xit" });
        Sub(file->Items(2), { "One", "Two" });
        edit = Top("&Edit", { "Cu&t", "&Copy" });
        cmd = Top("&Cmd", {});
        cmd->OnClick = [this](plat::TObject*) { log.push_back("click &Cmd"); };
        view = Top("&View", { "&Zoom" });
        bar = new OpenToolBar(&form);
        bar->SetName("Bar");
        bar->SetParent(&form);
        bar->SetMenu(menu);
        form.Show();
    }
    plat::TMenuItem* Top(const std::string& caption, std::initializer_list<const char*> subs)
    {
        auto* item = new plat::TMenuItem(&form);
        item->Caption = caption;
        menu->Items()->Add(item);
        Sub(item, subs);
        return item;
    }
    void Sub(plat::TMenuItem* parent, std::initializer_list<const char*> subs)
    {
        for (const char* caption : subs) {
            auto* item = new plat::TMenuItem(&form);
            item->Caption = caption;
            item->OnClick = [this](plat::TObject* s) {
                log.push_back("click " + static_cast<plat::TMenuItem*>(s)->Caption);
            };
            parent->Add(item);
        }
    }
    // The n-th menu button of the bar.
    TDizCustomToolBarButton* Button(int n) const
    {
        for (int i = 0; i < bar->ToolBarControlCount(); ++i)
            if (auto* b = dynamic_cast<TZuzAdirAdoMenuButton*>(bar->ToolBarControls(i)); b && n-- == 0)
                return b;
        return nullptr;
    }
    TToolBarMenuBar& Loop() { return ToolBarMenuBar(*bar); }
    QWindow* Window() { return form.Widget()->windowHandle(); }
    // Captions of the item's sub-items, in order.
    static std::vector<std::string> Captions(const plat::TMenuItem* item)
    {
        std::vector<std::string> result;
        for (int i = 0; i < item->Count(); ++i)
            result.push_back(item->Items(i)->Caption);
        return result;
    }
    std::vector<std::string> OpenCaptions()
    {
        return Loop().ActiveMenu() ? Captions(Loop().ActiveMenu()->Items()) : std::vector<std::string> {};
    }

    plat::TForm form { nullptr };
    TDizMainMenu* menu;
    plat::TMenuItem* file;
    plat::TMenuItem* edit;
    plat::TMenuItem* cmd;
    plat::TMenuItem* view;
    OpenToolBar* bar;
    std::vector<std::string> log;
};

// Runs `step` from the queue once `ready` holds (or a generous time has passed), inside whatever
// loop the test runs meanwhile; it asks again on each turn of that loop rather than waiting in
// one, so input the test sends meanwhile goes through.
inline void Later(std::function<bool()> ready, std::function<void()> step,
    std::chrono::steady_clock::time_point deadline = {})
{
    if (deadline == std::chrono::steady_clock::time_point {})
        deadline = std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(5.0 * testenv::timeFactor()));
    // A timer, not the call queue: a queue drained inside the input a test sends would spin here.
    QTimer::singleShot(2, [ready = std::move(ready), step = std::move(step), deadline]() mutable {
        if (ready() || std::chrono::steady_clock::now() > deadline)
            step();
        else
            Later(std::move(ready), std::move(step), deadline);
    });
}

inline bool PopupOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

// A key to the innermost open menu.
inline void PressInMenu(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, key, modifiers);
}

// Should a menu open while it watches, it closes it with Escape and notes it: a test that expects
// no menu fails instead of hanging in one.
struct EscapeWhatOpens {
    EscapeWhatOpens()
    {
        Later([done = done] { return PopupOpen() || *done; },
            [opened = opened, done = done] {
                if (*done)
                    return;
                *opened = true;
                PressInMenu(Qt::Key_Escape);
            });
    }
    void Stop() { *done = true; }
    bool Opened() const { return *opened; }
    std::shared_ptr<bool> opened = std::make_shared<bool>(false);
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

} // namespace toolbartest
