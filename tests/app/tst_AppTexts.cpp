// The shared texts keep the exact spelling the clock, the registry of earlier installs and the user
// see; every other test uses the names.
#include "app/AppTexts.h"
#include "app/ClockProtocol.h"
#include "components/device/QxFormSR.h"
#include "firmware/QxBootloadGlobalsU.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppTexts, SharedTextsKeepTheirSpelling)
{
    const std::pair<std::string, std::string> rows[] = {
        { app_texts::RegIpAddr, "ip_addr" },
        { app_texts::RegPort, "port" },
        { app_texts::RegIpName, "ip_name" },
        { formsr_value::Maximized, "maximized" },
        { formsr_value::Width, "Width" },
        { formsr_value::Height, "Height" },
        { formsr_value::Top, "Top" },
        { formsr_value::Left, "Left" },
        { app_texts::LinkConnected, "connected" },
        { app_texts::LinkDisconnected, "disconnected" },
        { kWiFiSearchTimeoutStatus, "Get WiFi modules list - Timeout" },
        { clock_protocol::StateQuery, "AT+GCONF=?" },
        { clock_protocol::StateReplyPrefix, "+GCONF:" },
    };
    for (const auto& [name, text] : rows)
        EXPECT_EQ(name, text);
}
