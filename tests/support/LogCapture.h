#pragma once
// Collects the logger's lines for the lifetime of the object, with the trace channels and level it
// was given; puts the standard-error sink, the channels and the level back afterwards.
// Header only: a test using it links the platform layer's classes library.

#include "platform/classes/Log.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testenv {

class LogCapture {
public:
    explicit LogCapture(unsigned traceChannels = 0, plat::TLogLevel level = plat::TLogLevel::Info)
        : oldChannels_(plat::TraceChannels())
        , oldLevel_(plat::LogLevel())
    {
        plat::SetTraceChannels(traceChannels);
        plat::SetLogLevel(level);
        plat::SetLogSink([this](plat::TLogLevel l, const std::string& line) {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.emplace_back(l, line);
        });
    }
    ~LogCapture()
    {
        plat::SetLogSink({});
        plat::SetTraceChannels(oldChannels_);
        plat::SetLogLevel(oldLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<plat::TLogLevel, std::string>> entries() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return lines_;
    }
    // The lines' texts that start with the prefix.
    std::vector<std::string> lines(const std::string& prefix = {}) const
    {
        std::vector<std::string> out;
        for (const auto& entry : entries())
            if (entry.second.rfind(prefix, 0) == 0)
                out.push_back(entry.second);
        return out;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::pair<plat::TLogLevel, std::string>> lines_;
    unsigned oldChannels_;
    plat::TLogLevel oldLevel_;
};

} // namespace testenv
