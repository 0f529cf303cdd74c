#pragma once
// The system's dial-up calls (connected state, automatic dialling, hang-up). This host has no
// dial-up library, so every call behaves as a missing function does: it answers -1, which callers
// read as success. Tests install a replacement to walk the no-connection and failed-dial paths.

#include <cstdint>
#include <memory>

namespace plat {

class TDialUp {
public:
    virtual ~TDialUp() = default;
    // Non-zero: connected; Flags receives the connection kind when the call exists.
    virtual int GetConnectedState(uint32_t& Flags);
    // Non-zero: dialled (or nothing to dial).
    virtual int Autodial(uint32_t Flags);
    virtual int AutodialHangup();
};

// The installed implementation (the missing-library one unless a test replaced it).
std::shared_ptr<TDialUp> DialUp();
void SetDialUp(std::shared_ptr<TDialUp> Implementation);

} // namespace plat
