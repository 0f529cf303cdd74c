#pragma once
// The ribbon toolbar's classes in one include: the toolbar, its buttons, menu buttons,
// separators, containers and glow menu buttons, their sizing, painting and the toolbar's state
// records.

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/GlowMenuButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarButtonPainting.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/toolbar/ToolBarControl.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarPainting.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/ribbon/toolbar/ToolBarSizing.h"
#include "ui/ribbon/toolbar/ToolBarState.h"
