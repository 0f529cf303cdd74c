#pragma once
// What a control may ask about its parent being a ribbon toolbar, without linking the ribbon: the
// toolbar implements IRibbonToolBarHost, and a control below (a glow button answering its
// accelerator without Alt there) finds it through IsRibbonToolBar.

namespace plat {
class TComponent;
}

class IRibbonToolBarHost {
public:
    virtual ~IRibbonToolBarHost() = default;
};

// True when Component is a ribbon toolbar; false for nullptr.
bool IsRibbonToolBar(const plat::TComponent* Component);
