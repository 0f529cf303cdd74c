/*
 * Owns the status bar's panels and turns changes to the list into notifications. Add, Delete and
 * the bracketed bulk edits end in Changed, which drops the call while FUpdateCount is above zero
 * and otherwise runs Update. Those edits pass null, so they reach only OnChange, while a single
 * panel's change also invalidates its rectangle.
 */
#include "ui/controls/DizOfficeStatusPanels.h"

#include "ui/controls/DizOfficeStatusBar.h"

#include "platform/classes/SysUtils.h"

using namespace plat;

TDizOfficeStatusPanels::TDizOfficeStatusPanels(TDizOfficeStatusBar* StatusBar)
    : FStatusBar(StatusBar)
{
}

TDizOfficeStatusPanels::~TDizOfficeStatusPanels()
{
    // No repaints of a bar that is going away.
    OnChange = nullptr;
    // A non-zero count keeps Changed silent should a panel report anything while the items are
    // destroyed.
    FUpdateCount = 1;
    FItems.clear();
}

TDizOfficeStatusPanel* TDizOfficeStatusPanels::Add()
{
    FItems.push_back(std::make_unique<TDizOfficeStatusPanel>(this));
    Changed(nullptr);
    return FItems.back().get();
}

TDizOfficeStatusPanel* TDizOfficeStatusPanels::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

void TDizOfficeStatusPanels::SetItem(int Index, const TDizOfficeStatusPanel& Value)
{
    Items(Index)->Assign(Value);
}

int TDizOfficeStatusPanels::IndexOf(const TDizOfficeStatusPanel* Item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return static_cast<int>(i);
    return -1;
}

void TDizOfficeStatusPanels::Delete(int Index)
{
    Items(Index); // range check
    FItems.erase(FItems.begin() + Index);
    Changed(nullptr);
}

void TDizOfficeStatusPanels::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    FItems.clear();
    EndUpdate();
}

void TDizOfficeStatusPanels::Assign(const TDizOfficeStatusPanels& Source)
{
    // Without this test the clear below would empty Source before it is copied.
    if (&Source == this)
        return;
    BeginUpdate();
    FItems.clear();
    for (const auto& item : Source.FItems)
        Add()->Assign(*item);
    EndUpdate();
}

void TDizOfficeStatusPanels::BeginUpdate()
{
    ++FUpdateCount;
}

void TDizOfficeStatusPanels::EndUpdate()
{
    // Brackets nest and only the outermost end notifies; a surplus EndUpdate leaves the count at
    // zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed(nullptr);
}

void TDizOfficeStatusPanels::Changed(TDizOfficeStatusPanel* Item)
{
    if (FUpdateCount == 0)
        Update(Item);
}

void TDizOfficeStatusPanels::Update(TDizOfficeStatusPanel* Item)
{
    if (Item && FStatusBar)
        FStatusBar->InvalidatePanel(FStatusBar->SimplePanel() ? -1 : IndexOf(Item));
    if (OnChange)
        OnChange(this);
}
