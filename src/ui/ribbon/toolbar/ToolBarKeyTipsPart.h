#pragma once
// What the toolbar asks of its key tips (pager/ToolBarKeyTips.h): a ribbon-page toolbar's glow
// buttons in the ribbon's keyboard model. Made by toolbarparts::MakeKeyTips; it reaches the toolbar
// through the toolbar's public API.

#include <memory>

namespace plat {
class TControl;
class TObject;
} // namespace plat

class TDizCustomGlowButton;

class IToolBarKeyTips {
public:
    virtual ~IToolBarKeyTips() = default;

    virtual void HideKeyTips() = 0;
    // The tops of the first three rows of small buttons, where the key tips go.
    virtual void UpdateButtonRows() = 0;
    // A key on a glow button of the toolbar (or on the toolbar itself).
    virtual void RibbonKeyDown(plat::TObject* Sender, unsigned short Key) = 0;
    // The toolbar's own messages: the focus given to the toolbar goes on to its first control;
    // its keys outside the menu loop.
    virtual void FocusChanged(const plat::TControl* Focused) = 0;
    virtual void KeyDown(unsigned short Key) = 0;
    // Installs the key and key-tip place handlers on a glow button of a page's toolbar; they do
    // nothing once the toolbar is gone.
    virtual void HookButton(TDizCustomGlowButton& Button) = 0;
    // A glow button in one of the toolbar's containers takes the toolbar's ribbon key handler
    // (any other control nothing); it does nothing once the toolbar is gone.
    virtual void HookKeyDown(plat::TControl* Control) = 0;
};

class TDizCustomToolBar;

namespace toolbarparts {
// Made in the part's own folder; the toolbar makes one when it is created.
std::unique_ptr<IToolBarKeyTips> MakeKeyTips(TDizCustomToolBar& Bar);
} // namespace toolbarparts
