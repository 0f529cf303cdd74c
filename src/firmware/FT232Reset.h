#pragma once
// What the hardware programming path asks of the FT232 component: the reset around runs of the
// programmer board. The FT232 access component implements it; tests put a fake in its place.

#include <cstdint>
#include <string>

class IFT232Reset {
public:
    virtual ~IFT232Reset() = default;
    // Drives a CBUS pin of the active device: val 1 drives it low, 0 high.
    virtual void SetCbusPinVal(uint8_t pin, uint8_t val) = 0;
    // Pulses the lines of ChosenResetLine low on aSerial (the active device when empty): one pulse of
    // 40 ms, or eleven with onepulse. The pauses keep the message loop running.
    virtual void ResetPulse(const std::string& aSerial, bool onepulse, uint8_t ChosenResetLine) = 0;
};
