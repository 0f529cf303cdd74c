#pragma once
// The panel collection of the Office-style status bar. A change of a panel reaches the bar
// through Update (which repaints that panel's rectangle) and then OnChange, which the bar uses
// to repaint itself; inside BeginUpdate..EndUpdate both wait for EndUpdate.

#include "ui/controls/DizOfficeStatusPanel.h"

#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <memory>
#include <vector>

class TDizOfficeStatusBar;

class TDizOfficeStatusPanels : public plat::TObject {
public:
    explicit TDizOfficeStatusPanels(TDizOfficeStatusBar* StatusBar);
    ~TDizOfficeStatusPanels() override;

    // The bar that owns the collection (its owner); may be null for a free-standing copy.
    TDizOfficeStatusBar* StatusBar() const { return FStatusBar; }

    TDizOfficeStatusPanel* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    // An index outside the collection raises the list-index error.
    TDizOfficeStatusPanel* Items(int Index) const;
    TDizOfficeStatusPanel* operator[](int Index) const { return Items(Index); }
    // The panel at Index takes over Value's settings (the panel's Assign).
    void SetItem(int Index, const TDizOfficeStatusPanel& Value);
    int IndexOf(const TDizOfficeStatusPanel* Item) const;
    void Delete(int Index);
    void Clear();
    // Clear, then a copy of every item of Source through the panel's Assign.
    void Assign(const TDizOfficeStatusPanels& Source);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // The change hook: with an item it invalidates that panel's rectangle (the whole bar in
    // simple-panel mode); then OnChange fires.
    virtual void Update(TDizOfficeStatusPanel* Item);
    // A panel's change: Update(Item) unless an update bracket is open.
    void Changed(TDizOfficeStatusPanel* Item);

    plat::TNotifyEvent OnChange;

private:
    TDizOfficeStatusBar* FStatusBar;
    std::vector<std::unique_ptr<TDizOfficeStatusPanel>> FItems;
    int FUpdateCount = 0;
};
