#pragma once
// Dock panels on a form with toolbars of sized buttons, and a check of the rows' invariants that
// tests run after each step.

#include "ToolBarFixture.h"

#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docktest {

using toolbartest::OpenToolBar;
using toolbartest::SizedButton;

// A toolbar that lets tests reach its protected steps.
class DockBar : public OpenToolBar {
public:
    using OpenToolBar::OpenToolBar;
    using OpenToolBar::WndProc;
};

struct DockForm {
    explicit DockForm(int Width = 640, int Height = 400)
    {
        form.SetBounds(100, 100, Width, Height);
        top = AddPanel("TopPanel", TDockAlign::daTop);
    }
    TDizDockPanel* AddPanel(const std::string& Name, TDockAlign Side)
    {
        auto* p = new TDizDockPanel(&form);
        p->SetName(Name);
        p->SetDockAlign(Side);
        p->SetParent(&form);
        return p;
    }
    // A toolbar of Buttons named buttons (23 x 22 each), docked on Panel unless it is null.
    DockBar* AddBar(TDizDockPanel* Panel, const std::string& Name, int Buttons = 2)
    {
        return AddBarTo(form, Panel, Name, Buttons);
    }
    static DockBar* AddBarTo(plat::TForm& form, TDizDockPanel* Panel, const std::string& Name, int Buttons)
    {
        auto* t = new DockBar(&form);
        t->SetName(Name);
        for (int i = 0; i < Buttons; ++i) {
            auto* b = new SizedButton(&form);
            b->SetName(Name + "Btn" + std::to_string(i));
            b->SetBounds(1000 + 30 * i, 2, b->Width(), b->Height());
            b->SetParent(t);
        }
        if (Panel)
            t->SetParent(Panel);
        return t;
    }

    // A toolbar docked on Neighbour's panel, then dragged up into Neighbour's row.
    DockBar* AddBeside(DockBar* Neighbour, const std::string& Name, int Buttons = 2)
    {
        auto* t = AddBar(Neighbour->DizDockPanel(), Name, Buttons);
        // Straight after the neighbour, where the row would put it.
        if (Neighbour->DizDockPanel()->Horizontal())
            t->SetBounds(
                Neighbour->Left() + Neighbour->Width() + 2, Neighbour->Top(), t->Width(), t->Height());
        else
            t->SetBounds(
                Neighbour->Left(), Neighbour->Top() + Neighbour->Height() + 2, t->Width(), t->Height());
        return t;
    }

    plat::TForm form { nullptr };
    TDizDockPanel* top;
};

inline int Start(const TDizDockPanel* P, const TDizCustomToolBar* T)
{
    return P->Horizontal() ? T->Left() : T->Top();
}

inline int Length(const TDizDockPanel* P, const TDizCustomToolBar* T)
{
    return P->Horizontal() ? T->Width() : T->Height();
}

// Every toolbar in at most one row, with its row index and the row's cross position; a full-size
// toolbar alone in its row; neighbours in order without overlap; every row toolbar docked here.
inline ::testing::AssertionResult RowsHold(TDizDockPanel* P)
{
    std::vector<const TDizCustomToolBar*> seen;
    TRowCollection& rows = P->Rows();
    for (int r = 0; r < rows.Count(); ++r) {
        const TRowCollectionItem* row = rows.GetItem(r);
        for (int k = 0; k < row->Count(); ++k) {
            const TDizCustomToolBar* t = row->ToolBar(k);
            const std::string at = "row " + std::to_string(r) + " toolbar " + t->Name();
            if (std::find(seen.begin(), seen.end(), t) != seen.end())
                return ::testing::AssertionFailure() << at << " is in two rows";
            seen.push_back(t);
            if (t->Row() != r)
                return ::testing::AssertionFailure() << at << " has row index " << t->Row();
            if (t->DizDockPanel() != P || t->Parent() != P)
                return ::testing::AssertionFailure() << at << " is not docked on the panel";
            const int cross = P->Horizontal() ? t->Top() : t->Left();
            const int rowCross = P->Horizontal() ? row->RowRect().Top : row->RowRect().Left;
            if (cross != rowCross)
                return ::testing::AssertionFailure()
                    << at << " lies at " << cross << ", its row at " << rowCross;
            if (t->FullSize() && row->Count() != 1)
                return ::testing::AssertionFailure() << at << " is full size beside others";
            if (k > 0 && Start(P, t) < Start(P, row->ToolBar(k - 1)) + Length(P, row->ToolBar(k - 1)))
                return ::testing::AssertionFailure() << at << " overlaps the toolbar before it";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace docktest
