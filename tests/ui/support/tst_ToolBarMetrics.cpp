/*
 * Checks the defaults of two shared settings and that set values read back.
 */
#include "ui/support/ToolBarMetrics.h"

#include <gtest/gtest.h>

TEST(ToolBarMetrics, StartAtNinetySixPixelsPerInchAndScaleOne)
{
    EXPECT_EQ(RibbonDPIScale(), 1.0f);
    EXPECT_EQ(ToolBarPixelsPerInch(), 96);
    SetRibbonDPIScale(1.5f);
    SetToolBarPixelsPerInch(144);
    EXPECT_EQ(RibbonDPIScale(), 1.5f);
    EXPECT_EQ(ToolBarPixelsPerInch(), 144);
    // Later tests in this process would see the changed values.
    SetRibbonDPIScale(1.0f);
    SetToolBarPixelsPerInch(96);
}
