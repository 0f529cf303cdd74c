#pragma once
// The ribbon toolbar's classes in one include: the toolbar, its buttons, menu buttons,
// separators, containers and glow menu buttons, their sizing, painting and the toolbar's state
// records.

#include "ui/ribbon/CustomToolBar.h"
#include "ui/ribbon/GlowMenuButton.h"
#include "ui/ribbon/ToolBarButton.h"
#include "ui/ribbon/ToolBarButtonPainting.h"
#include "ui/ribbon/ToolBarContainer.h"
#include "ui/ribbon/ToolBarControl.h"
#include "ui/ribbon/ToolBarHost.h"
#include "ui/ribbon/ToolBarPainting.h"
#include "ui/ribbon/ToolBarSeparator.h"
#include "ui/ribbon/ToolBarSizing.h"
#include "ui/ribbon/ToolBarState.h"
