#pragma once
// What a control may ask about its parent being a ribbon toolbar, without linking the ribbon: the
// toolbar implements IRibbonToolBar, and a control below (a glow button answering its
// accelerator without Alt there) finds it through IsRibbonToolBar.

namespace plat {
class TComponent;
}

class IRibbonToolBar {
public:
    virtual ~IRibbonToolBar() = default;
};

// True when Component is a ribbon toolbar; false for nullptr.
bool IsRibbonToolBar(const plat::TComponent* Component);
