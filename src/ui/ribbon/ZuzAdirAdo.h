#pragma once
// The ribbon toolbar's classes in one include: the toolbar, its buttons, menu buttons,
// separators and glow menu buttons, their sizing and the toolbar's state records.

#include "ui/ribbon/CustomToolBar.h"
#include "ui/ribbon/GlowMenuButton.h"
#include "ui/ribbon/ToolBarButton.h"
#include "ui/ribbon/ToolBarControl.h"
#include "ui/ribbon/ToolBarSeams.h"
#include "ui/ribbon/ToolBarSeparator.h"
#include "ui/ribbon/ToolBarSizing.h"
#include "ui/ribbon/ToolBarState.h"
