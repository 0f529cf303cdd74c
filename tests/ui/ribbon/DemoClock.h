#pragma once
// The demo's status bar shows the time of day. Pictures of the demo pin its clock to one moment and
// fill the time panel at once, so that two runs save the same bytes whatever the wall clock says
// and whether or not the bar's timer has ticked before the picture is taken.

#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "platform/forms/DateTimeFormat.h"

namespace demotest {

inline plat::TDateTime PinnedTime()
{
    return plat::EncodeDateTime(2026, 3, 5, 10, 24, 36, 0);
}

inline void PinClock(TRibbonDemoForm& Form)
{
    Form.StatusBar()->SetClock(PinnedTime);
    Form.StatusBar()->UpdateTimedPanels();
}

} // namespace demotest
