#pragma once
// The dock panel: a strip along one edge of a form (placed by the forms layer's Align engine) on
// which toolbars dock in rows. A toolbar docks by taking the panel as its parent; from then on
// the panel's rows decide where it may lie (ConstrainToolBarBounds), and the panel grows and
// shrinks with its rows, paints the dock background from its styler (kept for the toolbars'
// corner pixels), hands its styler and persistence settings to its toolbars, and saves and
// restores their layout.
//
// Sources: DockPanel.cpp (the panel), DockRows.cpp (rows: arranging, drag constraints, the
// panel's size), DockLayoutStore.cpp (the saved layout).

#include "ui/menus_styles/StyledControls.h"
#include "ui/menus_styles/ToolBarItems.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/unit/Persistence.h"
#include "ui/ribbon/unit/StylerLink.h"
#include "ui/support/DbgList.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/CustomControl.h"

#include <functional>
#include <memory>
#include <vector>

class TDizCustomToolBar;
class TDizDockPanel;
struct TDockLayoutRecord;
class TRowCollection;

using TOnDeleteItemEvent = std::function<void(plat::TObject* Sender, int Index)>;

// One row: its toolbars in their order along the row and its rectangle in panel pixels.
class TRowCollectionItem {
public:
    explicit TRowCollectionItem(TRowCollection* Collection);
    ~TRowCollectionItem();
    TRowCollectionItem(const TRowCollectionItem&) = delete;
    TRowCollectionItem& operator=(const TRowCollectionItem&) = delete;

    // The largest thickness of its toolbars, at least 26.
    int Height() const;
    const plat::TRect& RowRect() const { return FRowRect; }
    void SetRowRect(const plat::TRect& R) { FRowRect = R; }
    int Index() const;
    int Count() const { return static_cast<int>(FToolBarList.size()); }
    TDizCustomToolBar* ToolBar(int I) const { return FToolBarList[static_cast<size_t>(I)]; }
    int IndexOf(const TDizCustomToolBar* T) const;

    // -1 when already in the row or refused, else its index.
    int AddToolBar(TDizCustomToolBar* T);
    // By its start; False when refused or put at the end.
    bool InsertToolBar(TDizCustomToolBar* T, int X);
    void RemoveToolBar(TDizCustomToolBar* T, bool DeleteIfEmpty);
    // A full-size toolbar only into an empty row; nothing beside a full-size one.
    bool IsAllowed(const TDizCustomToolBar* T) const;
    void ArrangeToolBars();
    bool NeedsArrange() const;
    // Free length between toolbars A and B (indexes, -1 for none), less the spacing.
    int FreeSpace(int A, int B) const;
    // Turn a requested start and length into allowed ones ("Invalid ToolBar Index" when the
    // toolbar is not in the row).
    void SetToolBarLeftAndWidth(TDizCustomToolBar* T, int& ALeft, int& AWidth);
    void SetToolBarTopAndHeight(TDizCustomToolBar* T, int& ATop, int& AHeight);
    // Used by the saved layout: appended without placement.
    void AppendDirect(TDizCustomToolBar* T) { FToolBarList.push_back(T); }

private:
    bool Horizontal() const;
    int RowStart() const;
    int RowEnd() const;
    int Off() const;
    int Start(int I) const;
    int Length(int I) const;
    int Grow(int I) const;
    int Shrink(int I) const;
    // Moves toolbars From..To by D along the row (negative: back).
    void Move(int From, int To, int D);
    // Changes a toolbar's length; its start moves by StartShift.
    void Resize(int I, int D, int StartShift = 0);
    void Place(TDizCustomToolBar* T, int Start, int Length);
    void PinFullSize(TDizCustomToolBar* T);
    void PullBack(int C, int& E);
    void FirstPass(int C, bool& Stop);
    void DragBack(int I, int ALeft);
    void DragForward(int I, int ALeft);
    void DragWiden(int I, int AWidth);
    void ConstrainAlong(TDizCustomToolBar* T, int& AStart, int& ALength, bool HorizontalCall);

    TRowCollection* FCollection;
    std::vector<TDizCustomToolBar*> FToolBarList;
    plat::TRect FRowRect;
};

class TRowCollection {
public:
    explicit TRowCollection(TDizDockPanel* AOwner);
    ~TRowCollection();
    TRowCollection(const TRowCollection&) = delete;
    TRowCollection& operator=(const TRowCollection&) = delete;

    TDizDockPanel* GetOwner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TRowCollectionItem* GetItem(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    TRowCollectionItem* Add();
    TRowCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TRowCollectionItem* Row) const;
    int OffSetX() const { return FOffSetX; }
    int OffSetY() const { return FOffSetY; }

    int IsToolBarAlreadyAdded(const TDizCustomToolBar* T) const;
    void MoveToolBarToRow(TDizCustomToolBar* T, int ARowIndex);
    void DeleteRowIfEmpty(TRowCollectionItem* Row);
    void UpdateRows();
    void UpdateDockSize();
    void ArrangeRows();
    void PutToolBarOnOwnRow(TDizCustomToolBar* T);
    void UpdateToolBarVisibility(TDizCustomToolBar* T);
    // Row choice during a drag: top and bottom panels, and left and right panels.
    void SetToolBarTopAndHeight(TDizCustomToolBar* T, int& ATop, int& AHeight);
    void SetToolBarLeftAndWidth(TDizCustomToolBar* T, int& ALeft, int& AWidth);
    // Rows may be made and deleted (not on a LockHeight panel at run time after loading).
    bool RowsFrozen() const;

    plat::TNotifyEvent OnChange;
    TOnDeleteItemEvent OnDeleteItem;

private:
    void ChooseRow(TDizCustomToolBar* T, int& ACross, int& AThickness, bool HorizontalRows);
    void MoveToNewRow(TDizCustomToolBar* T, int Index);

    TDizDockPanel* FOwner;
    std::vector<std::unique_ptr<TRowCollectionItem>> FItems;
    int FOffSetY = 1;
    int FOffSetX = 2;
    bool FUpdating = false;
};

class TDizDockPanel : public plat::TCustomControl, public IStyledDockPanel, public TNoToolBarHost {
public:
    explicit TDizDockPanel(plat::TComponent* AOwner);
    ~TDizDockPanel() override;

    // IToolBarHost: its styler while it lives, its background image (clNone outside it, as before
    // its first paint), a toolbar's row laid out again, its rows read again from its toolbars.
    const TToolBarHostPolicy& Policy() const override;
    TCustomZuzAdirAdoStyler* HostStyler() const override;
    plat::TColor HostBackgroundPixel(plat::TPoint P) const override;
    void ArrangeRowOf(TDizCustomToolBar& Bar) override;
    void RefreshToolBarRows() override { RefreshRows(); }

    // IStyledDockPanel
    plat::TComponent* StyledComponent() override { return this; }
    // The dock colour; code 6 hands the new menu styler to the popup menu.
    void StylerChanged(int Code) override;
    TCustomZuzAdirAdoStyler* ToolBarStyler() const override { return FToolBarStyler; }
    // nullptr at any time falls back to the internal styler.
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override;
    TCustomZuzAdirAdoStyler* CurrentToolBarStyler() const { return FCurrentToolBarStyler; }
    TCustomZuzAdirAdoStyler* InternalToolBarStyler() const { return FInternalToolBarStyler; }

    // Raises "Invalid Parent" for a dock panel or a toolbar.
    void SetParent(plat::TControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TDockAlign DockAlign() const { return FDockAlign; }
    void SetDockAlign(TDockAlign Value);
    bool Horizontal() const { return FDockAlign == TDockAlign::daTop || FDockAlign == TDockAlign::daBottom; }
    int MinimumSize() const { return FMinimumSize; }
    void SetMinimumSize(int Value);
    bool LockHeight() const { return FLockHeight; }
    void SetLockHeight(bool Value) { FLockHeight = Value; }
    bool UseRunTimeHeight() const { return FUseRunTimeHeight; }
    void SetUseRunTimeHeight(bool Value);
    TPersistence& Persistence() { return *FPersistence; }
    void SetPersistence(const TPersistence& Value) { FPersistence->Assign(&Value); }
    void SetPopupMenu(plat::TPopupMenu* Value);
    bool PropertiesLoaded() const { return FPropertiesLoaded; }
    int OffSetX() const { return FOffSetX; }
    int OffSetY() const { return FOffSetY; }

    TRowCollection& Rows() { return *FRows; }
    int RowCount() const { return FRows->Count(); }
    int ZuzAdirAdoCount() const { return FToolBars->Count(); }
    TDizCustomToolBar* ZuzAdirAdos(int Index) const { return (*FToolBars)[Index]; }
    const TDbgList<TDizCustomToolBar>& HiddenToolBars() const { return *FHiddenToolBars; }

    // Called by the toolbar.
    int DockToolBar(TDizCustomToolBar* T);
    void UndockToolBar(TDizCustomToolBar* T);
    void ConstrainToolBarBounds(TDizCustomToolBar* T, int& ALeft, int& ATop, int& AWidth, int& AHeight);
    void ToolBarVisibilityChanged(TDizCustomToolBar* T);
    void ToolBarFullSizeChanged(TDizCustomToolBar* T);
    int FindRowForToolBar(const TDizCustomToolBar* T) const;
    void RefreshRows();
    // The background as last painted (panel-sized).
    const plat::TBitmap& GetBackgroundImage() const { return *FMyImage; }

    void ArrangeToolBars();
    void LoadToolBarsPosition();
    void SaveToolBarsPosition();
    int GetVersionNr() const { return 0x06050103; }
    std::string Version() const;
    void SetVersion(const std::string&) { }
    // A LockHeight panel at run time after loading keeps its rows and size.
    bool Frozen() const;
    bool Loading() const { return ComponentState().csLoading; }
    bool Designing() const { return ComponentState().csDesigning; }

    void Loaded() override;

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void Paint() override;
    void Resize() override;

private:
    void PersistenceChanged();
    void CopyPersistenceTo(TDizCustomToolBar* T);
    void SaveLayout(plat::TCustomIniFile& Store);
    // Saves the layout once as the panel or its form is torn down, before its first toolbar goes.
    void SaveBeforeTeardown();
    // Reads and checks the saved layout, then applies it only when the whole file is sound.
    void LoadLayout(plat::TCustomIniFile& Store);
    void ApplyLayout(const TDockLayoutRecord& Layout);
    std::vector<TDizDockPanel*> OtherPanelsOfForm() const;
    TStylerLink StylerLink()
    {
        return { *this, FToolBarStyler, FCurrentToolBarStyler, FInternalToolBarStyler };
    }

    TCustomZuzAdirAdoStyler* FInternalToolBarStyler = nullptr;
    TCustomZuzAdirAdoStyler* FToolBarStyler = nullptr;
    TCustomZuzAdirAdoStyler* FCurrentToolBarStyler = nullptr;
    TDockAlign FDockAlign = TDockAlign::daTop;
    std::unique_ptr<TRowCollection> FRows;
    int FOffSetY = 0;
    int FOffSetX = 1;
    std::unique_ptr<TDbgList<TDizCustomToolBar>> FToolBars;
    std::unique_ptr<TDbgList<TDizCustomToolBar>> FHiddenToolBars;
    std::unique_ptr<plat::TBitmap> FMyImage;
    std::unique_ptr<TPersistence> FPersistence;
    int FMinimumSize = 3;
    bool FLockHeight = false;
    bool FPropertiesLoaded = false;
    bool FUseRunTimeHeight = false;
    bool FInResize = false;
    bool FTeardownSaved = false;
};
