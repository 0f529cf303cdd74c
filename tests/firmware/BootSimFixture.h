#pragma once
// What the bootloader end-to-end tests share: a private folder for the simulator's image and log,
// the component with the record of its events, and waits on both.

#include "BootEvents.h"
#include "SimProcess.h"

#include "firmware/QxBootLoad.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

// n bytes standing for a firmware image; the same seed gives the same bytes.
inline std::string randomImage(size_t n, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

class BootSimTest : public ::testing::Test {
protected:
    bool waitEnd(std::chrono::milliseconds deadline = std::chrono::seconds(30))
    {
        return testenv::waitUntil([&] { return ev.ends > 0; }, deadline);
    }
    // Waits until the simulator has logged the line.
    bool simLogged(const std::string& line)
    {
        return testenv::waitUntil(
            [&] {
                for (const std::string& l : SimLog(dir.file("sim.log")))
                    if (l == line)
                        return true;
                return false;
            },
            std::chrono::seconds(5));
    }

    testenv::TempDir dir;
    TQxBootload bl { nullptr };
    BootEvents ev { bl };
    std::unique_ptr<SimProcess> sim;
};
