#pragma once
// Page control with tab sheets, track bar and report-style list view.

#include "platform/forms/Control.h"
#include "platform/forms/StdCtrls.h"

#include <string>
#include <vector>

namespace plat {

class TPageControl;
class TCustomImageList;

// A page of a page control; controls placed on it take it as their parent.
class TTabSheet : public TControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;

protected:
    void CaptionChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
};

// OnChange fires when the user changes the tab, not when code sets the active page.
class TPageControl : public TControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const;
    TTabSheet* Pages(int index) const;
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    void SetTabSize(int width, int height);
    // Without tabs the pages change only from code (a wizard's steps).
    void SetTabsVisible(bool value);
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> FPages;
    bool FSettingPage = false;
};

// OnChange fires whenever Position changes, also when code sets it.
class TTrackBar : public TControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    void SetFrequency(int value);
    TNotifyEvent OnChange;
};

struct TListColumn {
    std::string Caption;
    int Width = 50;
    TAlignment Alignment = TAlignment::taLeftJustify;
    // The last column with AutoSize fills the rest of the row.
    bool AutoSize = false;
};

// Report-style list: one row per item, the caption in the first column and sub-items after it.
class TListView : public TControl {
public:
    explicit TListView(TComponent* AOwner);
    void SetColumns(const std::vector<TListColumn>& columns);
    int AddItem(const std::string& caption, const std::vector<std::string>& subItems, int imageIndex = -1);
    void Clear();
    int ItemCount() const;
    std::string ItemCaption(int index) const;
    std::string SubItem(int index, int subIndex) const;
    int ImageIndex(int index) const;
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // Pictures of the rows' image indexes (in the first column); the list is not owned.
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* images);
    TNotifyEvent OnDblClick;

private:
    void ShowItemLook(int index);

    std::vector<TListColumn> FColumns;
    TCustomImageList* FSmallImages = nullptr;
};

} // namespace plat
