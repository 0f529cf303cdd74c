#pragma once
// What a toolbar button asks of the quick access toolbar holding it: its look (on glass, in the
// caption), its styler and image lists, the rectangle its buttons are laid out in, and the notices
// a button sends it. The quick access toolbar (quickaccess/QuickAccessToolBar.h) implements it.

#include "platform/canvas/Types.h"

class TCustomZuzAdirAdoStyler;
namespace plat {
class TControl;
class TCustomImageList;
struct TMessage;
} // namespace plat

class IToolBarQuickAccess {
public:
    virtual ~IToolBarQuickAccess() = default;

    // Drawn on glass: the buttons' faces, arrows and images go through GDI+ and cast no shadow.
    virtual bool QuickAccessOnGlass() const = 0;
    // In the ribbon's caption rather than the full-size strip below it.
    virtual bool QuickAccessInCaption() const = 0;
    // The styler of a button without a toolbar of its own.
    virtual TCustomZuzAdirAdoStyler* QuickAccessStyler() const = 0;
    virtual plat::TCustomImageList* QuickAccessImages() const = 0;
    virtual plat::TCustomImageList* QuickAccessDisabledImages() const = 0;
    // The rectangle a button is laid out in (its height fits a button).
    virtual plat::TRect QuickAccessControlsRect() const = 0;
    // A click hides the overflow window; a button shown or hidden has the toolbar update; a group
    // message reaches its buttons.
    virtual void HideQuickAccessOverflow() = 0;
    virtual void UpdateQuickAccess() = 0;
    virtual void NotifyQuickAccessGroup(plat::TMessage& Message) = 0;
    // A control of the overflow panel leaves it; the toolbar, when it is not placing its own
    // controls, drops the hidden ones that are no longer its children or the panel's.
    virtual void QuickAccessControlGone(plat::TControl* Control) = 0;
    virtual void PurgeQuickAccessHidden() = 0;
};
