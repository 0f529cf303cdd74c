/*
 * Keeps an item order of its own beside the control's child list, so that items can be moved
 * without touching the children. Lookups, moves and Order() first go through Items(), which
 * compares the children with a snapshot and merges differences into the list. A move then changes
 * that list alone and sets the items' left edges again; adding or removing a child does not lay
 * anything out by itself. Styler changes are ignored, while the customizer's hooks are passed on
 * from the component's notifications and from the two public wrappers.
 */
#pragma once
// A small toolbar for the customizer's tests: its item list follows its children the way the
// ribbon's toolbar does (a new child joins the end, an orphan leaves), moves keep their order,
// and the items are laid out left to right. Buttons and separators are small painted controls.

#include "ui/menus_styles/Customizer.h"
#include "ui/menus_styles/ToolBarItems.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/forms/CustomControl.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// The properties are plain stores: setting one neither repaints nor notifies, so a test reads back
// exactly what was last written.
class TestToolBarButton : public plat::TCustomControl, public IZuzAdirAdoButton {
public:
    explicit TestToolBarButton(plat::TComponent* AOwner)
        : plat::TCustomControl(AOwner)
    {
        SetBounds(0, 0, 23, 22);
    }
    TGlyphPosition GlyphPosition() const override { return FGlyphPosition; }
    void SetGlyphPosition(TGlyphPosition Value) override { FGlyphPosition = Value; }
    int ImageIndex() const override { return FImageIndex; }
    void SetImageIndex(int Value) override { FImageIndex = Value; }
    bool ShowCaption() const override { return FShowCaption; }
    void SetShowCaption(bool Value) override { FShowCaption = Value; }
    bool ForceImageIndex() const override { return FForceImageIndex; }
    void SetForceImageIndex(bool Value) override { FForceImageIndex = Value; }
    plat::TBitmap* Glyph() override { return &FGlyph; }

protected:
    // Draws the face and the caption only. The glyph, the image index and the ShowCaption flag
    // have no effect on the pixels.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(plat::clBtnFace);
        Canvas()->FillRect(ClientRect());
        Canvas()->TextOut(2, 2, Caption());
    }

private:
    TGlyphPosition FGlyphPosition = TGlyphPosition::gpLeft;
    int FImageIndex = -1;
    bool FShowCaption = false;
    bool FForceImageIndex = false;
    plat::TBitmap FGlyph;
};

class TestToolBarSeparator : public plat::TCustomControl, public IZuzAdirAdoSeparator {
public:
    explicit TestToolBarSeparator(plat::TComponent* AOwner)
        : plat::TCustomControl(AOwner)
    {
        SetBounds(0, 0, 6, 22);
    }
};

class TestToolBar : public plat::TCustomControl, public ICustomizedToolBar {
public:
    explicit TestToolBar(plat::TComponent* AOwner)
        : plat::TCustomControl(AOwner)
        , FStyler(new TCustomZuzAdirAdoStyler(this))
    {
        SetBounds(0, 0, 400, 26);
    }
    // Marks the destruction while the whole object still exists; the item lists go after this
    // body, and the base control after them.
    ~TestToolBar() override { MarkDestroying(); }

    // IStyledToolBar
    plat::TComponent* StyledComponent() override { return this; }
    void StylerChanged(int) override { }
    // No styler is ever reported or accepted here; the one the toolbar made for itself is reached
    // through CurrentStyler().
    TCustomZuzAdirAdoStyler* ToolBarStyler() const override { return nullptr; }
    void SetToolBarStyler(TCustomZuzAdirAdoStyler*) override { }
    bool Compact() const override { return false; }
    IStyledToolBar* CompactWindowToolBar() override { return nullptr; }

    // ICustomizedToolBar
    plat::TControl* ToolBarControl() override { return this; }
    int GetToolBarControlCount() const override { return static_cast<int>(Items().size()); }
    // An index outside the list gives null instead of reading past the end.
    plat::TControl* GetToolBarControls(int Index) const override
    {
        const auto& items = Items();
        return Index >= 0 && Index < static_cast<int>(items.size()) ? items[static_cast<size_t>(Index)]
                                                                    : nullptr;
    }
    int IndexOfToolBarControl(const plat::TControl* Control) const override
    {
        const auto& items = Items();
        const auto it = std::find(items.begin(), items.end(), Control);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }
    void MoveToolBarControl(int FromIndex, int ToIndex) override
    {
        // Called for its effect: FItems must match the children before it is counted and indexed.
        Items();
        const int n = static_cast<int>(FItems.size());
        if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n || FromIndex == ToIndex)
            return;
        plat::TControl* c = FItems[static_cast<size_t>(FromIndex)];
        FItems.erase(FItems.begin() + FromIndex);
        // ToIndex is the item's final place, counted after the removal. Moving 0 to 2 in A, B, C,
        // D leaves B, C, D, then gives B, C, A, D. The last index is valid too, as it is then the
        // end of the shortened list.
        FItems.insert(FItems.begin() + ToIndex, c);
        ++moves;
        Arrange();
    }
    std::string ToolBarCaption() const override { return Caption(); }
    void SetToolBarCaption(const std::string& Value) override { SetCaption(Value); }
    plat::TCustomImageList* Images() const override { return FImages; }
    void SetImages(plat::TCustomImageList* Value) override { FImages = Value; }
    bool HasMenu() const override { return hasMenu; }
    TDockAlign Position() const override { return position; }
    TCustomZuzAdirAdoStyler* CurrentStyler() override { return FStyler; }
    // With screenOrigin at (100, 50), client point (5, 7) becomes (105, 57). Without it the base
    // class answers.
    plat::TPoint ClientToScreen(plat::TPoint P) const override
    {
        return screenOrigin ? plat::TPoint { screenOrigin->X + P.X, screenOrigin->Y + P.Y }
                            : plat::TCustomControl::ClientToScreen(P);
    }
    // The new item joins the end of the list at the next Items() call and keeps its initial left
    // edge until a move arranges the bar. A kind other than button or separator gives null.
    plat::TControl* CreateToolBarItem(TZADItemClass Kind) override
    {
        plat::TControl* item = nullptr;
        if (Kind == TZADItemClass::icButton)
            item = new TestToolBarButton(this);
        else if (Kind == TZADItemClass::icSeparator)
            item = new TestToolBarSeparator(this);
        if (item)
            item->SetParent(this);
        return item;
    }

    // Runs the toolbar's end of loading.
    void EndLoading() { CustomizerToolBarLoaded(); }
    void ShowItsCustomizer() { ShowCustomizer(); }

    // Component names of the items in order, joined by ",".
    std::string Order() const
    {
        std::string s;
        for (const plat::TControl* c : Items())
            s += (s.empty() ? "" : ",") + c->Name();
        return s;
    }

    bool hasMenu = false;
    TDockAlign position = TDockAlign::daTop;
    // Set: client point (0, 0) is here on the screen (the offscreen platform maps every window to 0, 0).
    std::optional<plat::TPoint> screenOrigin;
    // Counts completed moves; a call with a bad index or with equal indexes adds nothing.
    int moves = 0;

protected:
    // The base class handles the notice first, then the customizer's part gets the same one.
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override
    {
        plat::TCustomControl::Notification(AComponent, Operation);
        CustomizerNotification(AComponent, Operation);
    }

private:
    // The list follows the children: orphans leave, new children join the end. Unchanged children
    // (the usual case) cost one pass of pointer compares.
    const std::vector<plat::TControl*>& Items() const
    {
        // The size is compared first and the loop stops once same is false, so FSeen is not
        // indexed past its end.
        bool same = ControlCount() == static_cast<int>(FSeen.size());
        for (int i = 0; same && i < ControlCount(); ++i)
            same = Controls(i) == FSeen[static_cast<size_t>(i)];
        if (same)
            return FItems;
        std::unordered_set<const plat::TControl*> children;
        FSeen.clear();
        for (int i = 0; i < ControlCount(); ++i) {
            children.insert(Controls(i));
            FSeen.push_back(Controls(i));
        }
        std::vector<plat::TControl*> kept;
        std::unordered_set<const plat::TControl*> listed;
        // Walking the old list keeps the order that moves gave it. With items B, A and children A,
        // B, C, this keeps B, A and the next loop adds C. Old pointers are only compared, never
        // followed, so one to a deleted child does no harm here.
        for (plat::TControl* c : FItems)
            if (children.count(c) != 0) {
                kept.push_back(c);
                listed.insert(c);
            }
        for (int i = 0; i < ControlCount(); ++i)
            if (listed.count(Controls(i)) == 0)
                kept.push_back(Controls(i));
        FItems = std::move(kept);
        return FItems;
    }
    // Reads FItems directly, so the list must be up to date. Starting at 2, a button of width 23,
    // a separator of 6 and another button get left edges 2, 25 and 31.
    void Arrange()
    {
        int x = 2;
        for (plat::TControl* c : FItems) {
            c->SetLeft(x);
            x += c->Width();
        }
    }

    TCustomZuzAdirAdoStyler* FStyler;
    plat::TCustomImageList* FImages = nullptr;
    // Mutable because the const readers bring both lists up to date. FItems holds the toolbar's
    // order and FSeen the child order, so a move leaves FSeen valid and is not undone by the next
    // Items() call.
    mutable std::vector<plat::TControl*> FItems;
    mutable std::vector<plat::TControl*> FSeen; // the children when FItems was last brought up to date
};
