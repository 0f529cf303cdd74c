#pragma once
// The pager's size rules (PagerScale.cpp) that its bounds apply after the inherited ones.

class TZuzAdirAdoPager;

// On a form: the unit's DPI metrics from the first bounds, the tab height once loaded and the
// application button's height.
void ApplyPagerFormBounds(TZuzAdirAdoPager& Pager);
