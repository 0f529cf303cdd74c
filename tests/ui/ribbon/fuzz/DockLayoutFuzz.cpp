/*
 * Builds a form with two dock panels and four toolbars, feeds it a layout file made from the input
 * and checks where each toolbar ends up. The input's first byte sets the starting state and the
 * rest becomes the file. The toolbars load their own positions first, then each panel loads its
 * section, and the top panel finally saves and reads back its own output. The placement check runs
 * after each of these stages, so a failure points to the loader that caused it.
 */
#include "DockLayoutFuzz.h"

#include "FuzzInputs.h"

#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/Form.h"

#include <string>
#include <vector>

namespace {

void CheckRows(TDizDockPanel* P)
{
    TRowCollection& rows = P->Rows();
    testenv::fuzzRequire(rows.Count() <= 10000, "more rows than the cap");
    for (int r = 0; r < rows.Count(); ++r) {
        const TRowCollectionItem* row = rows.GetItem(r);
        for (int k = 0; k < row->Count(); ++k) {
            const TDizCustomToolBar* t = row->ToolBar(k);
            testenv::fuzzRequire(t->Row() == r, "a row index that is not the row's");
            testenv::fuzzRequire(t->DizDockPanel() == P && t->Parent() == P, "a row toolbar not docked here");
            testenv::fuzzRequire(!t->FullSize() || row->Count() == 1, "a full-size toolbar beside others");
            // The lookup gives a single row index, so a toolbar listed in two rows must fail in at
            // least one of them.
            testenv::fuzzRequire(rows.IsToolBarAlreadyAdded(t) == r, "a toolbar in two rows");
        }
    }
}

// Each toolbar in exactly one place.
void CheckPlaces(const std::vector<TZuzAdirAdo*>& Bars, const std::vector<TDizDockPanel*>& Panels)
{
    for (TDizDockPanel* p : Panels)
        CheckRows(p);
    for (TZuzAdirAdo* t : Bars) {
        // Counts the panels that have the toolbar in a row. CheckRows has already ruled out two
        // rows within one panel.
        int places = 0;
        for (TDizDockPanel* p : Panels)
            places += p->Rows().IsToolBarAlreadyAdded(t) >= 0 ? 1 : 0;
        if (t->ToolBarState() == TToolBarState::tsFloating) {
            testenv::fuzzRequire(places == 0, "a floating toolbar in a row");
            testenv::fuzzRequire(
                t->FloatingState().FFloatingWindow && t->Parent() == t->FloatingState().FFloatingWindow,
                "floating without window");
        } else if (t->Visible() && t->DizDockPanel()) {
            testenv::fuzzRequire(places == 1, "a shown docked toolbar in no row or in two");
        } else {
            testenv::fuzzRequire(places == 0, "a hidden toolbar in a row");
        }
    }
}

} // namespace

void FuzzDockLayout(const uint8_t* data, size_t size)
{
    // Without a first byte there are no switches to read. A single byte is valid and gives an
    // empty file.
    if (size == 0)
        return;
    // Bit 1 locks the top panel's height, bit 2 makes BarB full size, bit 4 lets BarC float. A
    // value of 6 does the last two together.
    const unsigned flags = data[0];
    const std::string file = testenv::fuzzScratchFile("tessaly-dockfuzz", "layout.ini");
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    testenv::fuzzRequire(plat::WriteFileAtomically(file, text).empty(), "cannot write the layout file");

    plat::TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* top = new TDizDockPanel(&form);
    top->SetName("Top");
    top->SetParent(&form);
    auto* bottom = new TDizDockPanel(&form);
    bottom->SetName("Bottom");
    bottom->SetDockAlign(TDockAlign::daBottom);
    bottom->SetParent(&form);
    top->SetLockHeight((flags & 1) != 0);
    std::vector<TZuzAdirAdo*> bars;
    // Gives BarA to BarD with one to four buttons, named BarAB0, BarBB0, BarBB1 and so on. The
    // names are fixed so that the file's text can refer to them. BarD alone goes to the bottom
    // panel.
    for (int i = 0; i < 4; ++i) {
        auto* t = new TZuzAdirAdo(&form);
        t->SetName(std::string("Bar") + static_cast<char>('A' + i));
        for (int k = 0; k < 1 + i; ++k) {
            auto* b = new TZuzAdirAdoButton(&form);
            b->SetName(t->Name() + "B" + std::to_string(k));
            b->SetParent(t);
        }
        t->SetParent(i == 3 ? bottom : top);
        bars.push_back(t);
    }
    if (flags & 2)
        bars[1]->SetFullSize(true);
    top->Loaded();
    // Both panels share one file and differ only in the section they read.
    for (TDizDockPanel* p : { top, bottom }) {
        p->Persistence().SetLocation(TPersistenceLocation::plIniFile);
        p->Persistence().SetKey(file);
        p->Persistence().SetSection(p == top ? "Top" : "Bottom");
    }
    // Floated before anything is loaded, so the loaders also meet a toolbar that has already left
    // its row.
    if (flags & 4)
        bars[2]->SetToolBarFloating(plat::TPoint { 100, 100 });
    const std::vector<TDizDockPanel*> panels { top, bottom };
    for (TZuzAdirAdo* t : bars) {
        // The position loader reads the section named by the toolbar's own settings.
        t->Persistence().SetLocation(TPersistenceLocation::plIniFile);
        t->Persistence().SetKey(file);
        t->Persistence().SetEnabled(true);
        t->LoadPosition();
    }
    CheckPlaces(bars, panels);
    top->LoadToolBarsPosition();
    CheckPlaces(bars, panels);
    bottom->LoadToolBarsPosition();
    CheckPlaces(bars, panels);
    // Replaces the arbitrary layout with what the panel writes itself, which must load just as
    // well.
    top->SaveToolBarsPosition();
    top->LoadToolBarsPosition();
    CheckPlaces(bars, panels);
    for (TZuzAdirAdo* t : bars)
        t->Persistence().SetEnabled(false);
}
