#pragma once
// Inside the forms layer: the Qt menus built for a tree of menu items, kept between showings. A
// kept level whose items are still the same ones in the same order only has their texts, states
// and pictures set again, so Qt keeps its measured item rectangles; a level whose items were added,
// removed, reordered, shown or hidden is built again.

#include "platform/forms/Menus.h"

#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace plat {

class TCustomImageList;

namespace ownerdraw {
class Style;
}

class MenuTree {
public:
    explicit MenuTree(TCustomImageList* images);
    ~MenuTree();
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;

    // Owner drawing: sub-menus become owner-drawn menus with this style, which is told of actions
    // that go.
    void SetStyle(ownerdraw::Style* style) { FStyle = style; }
    TCustomImageList* Images() const { return FImages; }

    // Fills the empty menu with the visible sub-items of parent as a new level.
    void Fill(QMenu& menu, const TMenuItem& parent);
    // Brings the root level (built on menu by the first call) up to date with parent's sub-items.
    void Sync(QMenu& menu, const TMenuItem& parent);
    // Sets the texts, states and pictures of every kept item again, building no level anew: for a
    // menu that is open, whose shape waits for its next showing.
    void Refresh();
    // Owner drawing: asks, for every kept item the style has measured, whether it still measures the
    // same; a level with one that does not is measured again when it next shows.
    void Remeasure();

    // The item behind a chosen action, null when it is gone or nothing was chosen.
    TMenuItem* Item(QAction* action) const;
    // The item behind any action, sub-menus and lines included.
    TMenuItem* AnyItem(const QAction* action) const;

private:
    struct Level;
    struct Entry;
    void Build(Level& level, const TMenuItem& parent);
    void Clear(Level& level);
    static bool SameShape(const Level& level, const TMenuItem& parent);
    void Update(Entry& entry);
    void Opening(Level& level, TMenuItem* item, const TAliveToken& alive);
    void Refresh(Level& level);
    void Remeasure(Level& level);

    TCustomImageList* FImages;
    ownerdraw::Style* FStyle = nullptr;
    std::vector<std::unique_ptr<Level>> FRoots;
    std::unordered_map<const QAction*, std::pair<TMenuItem*, TAliveToken>> FLeaves;
    std::unordered_map<const QAction*, std::pair<TMenuItem*, TAliveToken>> FAll;
};

} // namespace plat
