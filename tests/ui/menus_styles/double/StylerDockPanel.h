#pragma once
// The dock panel the styler's tests record with: a recording double here. The ribbon's tests put the
// real dock panel in its place (tests/ui/ribbon/real/StylerDockPanel.h comes first on their path).

#include "../StylerDoubles.h"

using RecordingDockPanel = Recording<IStyledDockPanel>;
