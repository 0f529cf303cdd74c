// Each test of a ribbon program must leave the process-wide ribbon settings as it found them (a
// TRibbonSettingsGuard puts back what a test changes): a test that leaves one changed fails here,
// naming it. Then every setting is put back, the ribbon's own start-up too, so that the tests
// after it start as they would in a process of their own.
#include "RibbonSettingsGuard.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What the ribbon sets up on its own, the same in every test that makes one, is no trace: the
// metrics that the first pager or dock panel on a form computes, and the platform's look flags
// that every pager sets.
TRibbonSettings Settled(const TRibbonSettings& Before, const TRibbonSettings& After)
{
    TRibbonSettings settled = Before;
    if (!Before.Unit.DPIMetricsReady && After.Unit.DPIMetricsReady) {
        settled.Unit.DPIMetricsReady = true;
        settled.Unit.DPIScalingEnabled = After.Unit.DPIScalingEnabled;
        settled.Unit.ScreenPixelsPerInch = After.Unit.ScreenPixelsPerInch;
        settled.Unit.DefaultToolBarCaptionHeight = After.Unit.DefaultToolBarCaptionHeight;
        settled.Unit.RibbonCaptionHeight = After.Unit.RibbonCaptionHeight;
        settled.Scale = After.Scale;
        settled.PixelsPerInch = After.PixelsPerInch;
    }
    int major = 0, minor = 0;
    GetRtlOSVersion(major, minor);
    if (After.Win8 == (major > 6 || (major == 6 && minor >= 2)))
        settled.Win8 = After.Win8;
    if (After.Win10 == (major == 10))
        settled.Win10 = After.Win10;
    return settled;
}

class TRibbonSettingsCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FBefore.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!FBefore)
            return;
        const TRibbonSettings after;
        const std::string left = after.Differences(Settled(*FBefore, after));
        EXPECT_EQ(left, "") << "process-wide ribbon settings left changed";
        FBefore->Apply();
        FBefore.reset();
    }
    std::optional<TRibbonSettings> FBefore;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TRibbonSettingsCheck);
    return true;
}();

} // namespace
