#pragma once
// Turns every Qt warning or critical message into a test failure, except the few that the guard
// allows for the whole run and those a test allows for a while, each with the reason why it is
// harmless.

#include <string>

namespace testenv {

struct AllowedQtMessage {
    const char* fragment; // a part of the message text
    const char* reason;
};

// Installs the handler for the whole run.
void InstallQtMessageGuard();
// Unexpected messages that arrived while no test was running.
int StrayQtWarnings();
// Whether a message would pass the guard now.
bool IsAllowedQtMessage(const std::string& text);

// Allows messages containing Fragment while it lives, for a test that provokes them on purpose.
class ScopedQtMessageAllowance {
public:
    ScopedQtMessageAllowance(std::string Fragment, std::string Reason);
    ~ScopedQtMessageAllowance();
    ScopedQtMessageAllowance(const ScopedQtMessageAllowance&) = delete;
    ScopedQtMessageAllowance& operator=(const ScopedQtMessageAllowance&) = delete;

private:
    std::string FFragment;
};

} // namespace testenv
