#pragma once
// A docked toolbar on a shown form, its controls in a pattern ('b' a button 23 x 22, '|' a
// separator), its option drop-down reachable, and pointer moves and clicks sent to a control's
// widget as a user's would arrive.

#include "ToolBarFixture.h"

#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/dropdown/ZADPopupWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace toolbartest {

// Docked, with a form for its parent: the state a dock panel gives it, and the presses of its
// handle and caption option indicator that its mouse handling makes.
class DropDownBar : public OpenToolBar {
public:
    using OpenToolBar::OpenToolBar;
    void OptionIndicatorClick() { ToolBarDropDown(*this).OptionIndicatorClick(); }
    void ShowOptionMenu() { ToolBarDropDown(*this).ShowOptionMenu(); }
    void BuildOptionWindow() { ToolBarDropDown(*this).BuildOptionWindow(); }
    TOptionSelectorWindow* OptionWindow() const { return ToolBarDropDown(*this).OptionWindow(); }
    TControlSelectorPanel* OptionWindowPanel() const { return ToolBarDropDown(*this).OptionWindowPanel(); }
    // Parented without leaving the docked state.
    void SetParent(plat::TControl* AParent) override { plat::TCustomControl::SetParent(AParent); }
};

struct DropDownScene {
    explicit DropDownScene(const std::string& Pattern, int Left = 20, int Top = 30)
    {
        form.SetBounds(0, 0, 700, 300);
        bar = new DropDownBar(&form);
        bar->SetName("Standard");
        bar->SetToolBarCaption("Standard");
        int i = 0;
        for (char kind : Pattern) {
            plat::TControl* c = kind == '|' ? static_cast<plat::TControl*>(new TZuzAdirAdoSeparator(&form))
                                            : new SizedButton(&form);
            c->SetName((kind == '|' ? "Sep" : "Button") + std::to_string(i++));
            c->SetCaption(c->Name());
            c->SetBounds(1000 + 30 * static_cast<int>(controls.size()), 2, c->Width(), c->Height());
            c->SetParent(bar);
            controls.push_back(c);
        }
        bar->SetParent(&form);
        bar->SetBounds(Left, Top, bar->Width(), bar->Height());
        form.Show();
    }
    int FullLength() const
    {
        int length = 9 + 14;
        for (plat::TControl* c : controls)
            length += c->Width();
        return length;
    }
    // The drop-down's anchor below the handle, on the screen.
    plat::TPoint Anchor() const { return bar->ClientToScreen({ bar->Width() - 12, bar->Height() + 1 }); }
    TControlSelectorPanel* Panel() const { return bar->OptionWindowPanel(); }
    TOptionSelectorWindow* Window() const { return bar->OptionWindow(); }
    bool Shown() const { return Window() && Window()->Visible(); }

    plat::TForm form { nullptr };
    DropDownBar* bar;
    std::vector<plat::TControl*> controls;
};

inline void SendMove(plat::TControl* Control, QPoint P)
{
    QWidget* w = Control->Widget();
    QMouseEvent e(QEvent::MouseMove, P, w->mapToGlobal(P), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Runs Act on the menu's window once the menu is open (inside its loop), looking again every turn
// of the loop until Deadline.
inline void WhenMenuOpens(plat::TPopupMenu* Menu, std::function<void(QWidget&)> Act, int Turns = 2000)
{
    QTimer::singleShot(1, [Menu, Act, Turns] {
        if (QWidget* w = Menu->MenuWidget(); w && w->isVisible())
            Act(*w);
        else if (Turns > 0)
            WhenMenuOpens(Menu, Act, Turns - 1);
    });
}

inline QPoint Centre(const plat::TRect& R)
{
    return { (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2 };
}

} // namespace toolbartest
