#pragma once
// What the pager's tab row (TPagerTabs, PagerTabs.h) needs of the pager beyond its public API; the
// pager implements it.

class IPagerFormSide;

class IPagerTabsSite {
public:
    virtual ~IPagerTabsSite() = default;
    // The form side, whose MDI, help and expand/collapse buttons take the end of the tab row; null
    // once the pager's destruction has let it go.
    virtual const IPagerFormSide* TabRowButtons() const = 0;

protected:
    IPagerTabsSite() = default;
    IPagerTabsSite(const IPagerTabsSite&) = default;
    IPagerTabsSite& operator=(const IPagerTabsSite&) = default;
};
