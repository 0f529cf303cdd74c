#pragma once
// What the pager asks of the quick access toolbar among its children: the pager sizes, places,
// tones and forgets it through this view alone. The toolbar (quickaccess/QuickAccessToolBar.h)
// implements it.

#include "platform/canvas/Colors.h"

struct TColorTones;
namespace plat {
class TControl;
}

class IPagerQuickAccess {
public:
    virtual ~IPagerQuickAccess() = default;
    // The toolbar as the pager's child: where it stands and whether it shows.
    virtual plat::TControl& QuickAccessControl() = 0;
    // The full-width strip below the ribbon rather than a place in the caption band.
    virtual bool StripBelow() const = 0;
    // Sized again from the pager's rectangle for it.
    virtual void SizeToPager() = 0;
    // Sized, its overflow decided and its controls arranged again, after the pager laid out.
    virtual void FitToPager() = 0;
    // The pager's styler changed (Code as the styler sends it): the toolbar and its application
    // button follow.
    virtual void PagerStylerChanged(int Code) = 0;
    // The pager's flat look: the band's colour and the tones for its buttons, then laid out again.
    virtual void TakeTones(plat::TColor Color, const TColorTones& Tones) = 0;

protected:
    IPagerQuickAccess() = default;
    IPagerQuickAccess(const IPagerQuickAccess&) = default;
    IPagerQuickAccess& operator=(const IPagerQuickAccess&) = default;
};
