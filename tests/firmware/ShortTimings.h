#pragma once
// The bootloader component's waits cut to what a simulator on this machine needs, so that the
// tests of timeouts and give-ups take a fraction of a second; each test names the ones it relies on.

#include "firmware/BootProtocol.h"

inline TBootloadTimings shortTimings()
{
    TBootloadTimings t;
    for (TBootTimings* line : { &t.Serial, &t.WiFi }) {
        line->PromptOverallMs = 500;
        line->RequestReadMs = 10;
    }
    t.ModuleAnswerMs = 200;
    t.SearchPollMs = 20;
    t.SearchRoundMs = 10;
    return t;
}
