/*
 * Builds a glow button with its drop-down part on, 32 wide.
 */
#include "ui/ribbon/toolbar/GlowMenuButton.h"

TDizGlowMenuButton::TDizGlowMenuButton(plat::TComponent* AOwner)
    : TDizCustomGlowButton(AOwner)
{
    SetDropDownButton(true);
    SetWidth(32);
}
