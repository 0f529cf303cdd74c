#pragma once
// The text caret stops blinking a while after the last input, as the desktop's own caret does
// (it stays shown, solid); the next key, click or focus change makes it blink again. An idle
// window with a focused edit box then wakes nobody twice a second.

#include <chrono>
#include <memory>

namespace plat {

class TCaretTimeout {
public:
    static constexpr std::chrono::milliseconds kDefault { 5000 };
    explicit TCaretTimeout(std::chrono::milliseconds after = kDefault);
    ~TCaretTimeout();
    TCaretTimeout(const TCaretTimeout&) = delete;
    TCaretTimeout& operator=(const TCaretTimeout&) = delete;
    // Whether the caret blinks now.
    bool Blinking() const;

private:
    class TWatch;
    std::unique_ptr<TWatch> FWatch;
};

} // namespace plat
