#pragma once
// The toolbar the customizer's tests run against: here the double. The ribbon's test program puts
// its own header of this name first on the include path and runs the same tests on the real
// toolbar.

#include "../ToolBarDouble.h"

using CustomizerBar = TestToolBar;
using CustomizerButton = TestToolBarButton;
using CustomizerSeparator = TestToolBarSeparator;
