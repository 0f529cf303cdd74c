/*
 * Carries log lines and byte traces to one sink, or to stderr when none is set. LogWrite filters
 * by level and TraceBytes by channel mask; both end in deliver, which masks URL credentials and
 * writes under the state's mutex, so lines from several threads do not mix. Qt's messages join the
 * same path once RouteQtMessagesToLog installs its handler.
 */
#include "platform/classes/Log.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

// The mutex guards the sink and the Qt routing variables. The level is atomic, so LogWrite can
// drop a line without locking.
struct LogState {
    std::mutex lock;
    TLogSink sink;
    std::atomic<TLogLevel> level { TLogLevel::Info };
};

// Never destroyed: a worker may still log while the program's statics go away at exit.
LogState& state()
{
    static LogState* s = new LogState;
    return *s;
}

std::atomic<unsigned>& channels()
{
    // The environment is read once, on first use; later changes come only through
    // SetTraceChannels.
    static std::atomic<unsigned> mask { TraceChannelsFromEnvironment() };
    return mask;
}

void deliver(TLogLevel level, const std::string& text)
{
    const std::string line = MaskUrlCredentials(text);
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.sink) {
        // The sink runs with the mutex held, and the mutex is not recursive. A sink must therefore
        // not log, change the sink or cause a routed Qt message on this thread, or it would
        // deadlock.
        s.sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

bool schemeChar(char c, bool first)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// Where a URL's authority ends: at its path, query or fragment, or where the text around it goes on.
bool authorityEnd(char c)
{
    // The cast keeps UTF-8 bytes above 0x7F from counting as negative, and so as control
    // characters, where char is signed.
    return c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>'
        || static_cast<unsigned char>(c) <= ' ';
}

const char* channelName(TTraceChannel channel)
{
    switch (channel) {
    case TTraceChannel::Udp:
        return "udp";
    case TTraceChannel::Serial:
        return "serial";
    case TTraceChannel::Boot:
        return "boot";
    }
    return "?";
}

std::string lowerTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    std::string out = text.substr(first, last - first + 1);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

QtMessageHandler gPreviousQtHandler = nullptr;
bool gQtRouted = false;

void qtToLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    TLogLevel level = TLogLevel::Warning;
    switch (type) {
    case QtDebugMsg:
        level = TLogLevel::Debug;
        break;
    case QtInfoMsg:
        level = TLogLevel::Info;
        break;
    case QtWarningMsg:
        level = TLogLevel::Warning;
        break;
    case QtCriticalMsg:
    // Qt itself ends the program after the handler returns from a fatal message, so logging it is
    // enough here.
    case QtFatalMsg:
        level = TLogLevel::Error;
        break;
    }
    LogWrite(level, message.toStdString());
}

} // namespace

void RouteQtMessagesToLog(bool on)
{
    std::lock_guard<std::mutex> guard(state().lock);
    // Without this return, a second "on" would save qtToLog as the previous handler, and switching
    // off could no longer restore the real one.
    if (on == gQtRouted)
        return;
    if (on)
        gPreviousQtHandler = qInstallMessageHandler(qtToLog);
    else
        qInstallMessageHandler(gPreviousQtHandler);
    gQtRouted = on;
}

void SetLogSink(TLogSink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.sink = std::move(sink);
}

void SetLogLevel(TLogLevel level)
{
    state().level = level;
}

TLogLevel LogLevel()
{
    return state().level;
}

std::string MaskUrlCredentials(const std::string& text)
{
    std::string out;
    size_t copied = 0;
    for (size_t mark = text.find("://"); mark != std::string::npos; mark = text.find("://", mark + 3)) {
        size_t scheme = mark;
        while (scheme > 0 && schemeChar(text[scheme - 1], false))
            --scheme;
        // The walk back may have taken in digits or signs that cannot begin a scheme; these are
        // dropped from the front.
        while (scheme < mark && !schemeChar(text[scheme], true))
            ++scheme;
        if (scheme == mark)
            continue; // no scheme before it: not a URL
        const size_t start = mark + 3;
        size_t end = start;
        while (end < text.size() && !authorityEnd(text[end]))
            ++end;
        // The last "@" counts, so a password that itself contains "@" is hidden whole.
        const size_t at = text.rfind('@', end == start ? start : end - 1);
        if (at == std::string::npos || at < start || at >= end)
            continue;
        out.append(text, copied, start - copied);
        out += "***";
        copied = at;
    }
    // Each replacement moves copied past a "://", so zero means nothing was masked.
    if (copied == 0)
        return text;
    out.append(text, copied, std::string::npos);
    return out;
}

void LogWrite(TLogLevel level, const std::string& line)
{
    // Relies on TLogLevel's values rising with severity.
    if (level < state().level)
        return;
    deliver(level, line);
}

// Turns a comma-separated list into a channel mask. Case and surrounding blanks do not matter, and
// unknown or empty names add nothing: " UDP,foo,boot" sets the Udp and Boot bits.
unsigned ParseTraceChannels(const std::string& list)
{
    const TTraceChannel all[] = { TTraceChannel::Udp, TTraceChannel::Serial, TTraceChannel::Boot };
    unsigned mask = 0;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string name = lowerTrimmed(
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        for (TTraceChannel channel : all)
            if (name == channelName(channel))
                mask |= static_cast<unsigned>(channel);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return mask;
}

unsigned TraceChannelsFromEnvironment()
{
    const char* env = std::getenv("TESSALY_TRACE");
    return env ? ParseTraceChannels(env) : 0u;
}

unsigned TraceChannels()
{
    return channels();
}

void SetTraceChannels(unsigned mask)
{
    channels() = mask;
}

bool TraceOn(TTraceChannel channel)
{
    return (channels() & static_cast<unsigned>(channel)) != 0;
}

// The bytes "Hi" and a line feed give "48 69 0a |Hi.|"; bytes outside printable ASCII show as a
// dot.
std::string HexDump(const char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    std::string text;
    hex.reserve(size * 3);
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (i > 0)
            hex += ' ';
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
        text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
    }
    return hex + " |" + text + "|";
}

void TraceBytes(TTraceChannel channel, const std::string& what, const char* data, std::size_t size)
{
    // Tested first so that a channel switched off costs no dump. The line then goes straight to
    // deliver, so the log level does not hold traces back.
    if (!TraceOn(channel))
        return;
    deliver(TLogLevel::Trace,
        std::string(channelName(channel)) + " " + what + " " + std::to_string(size)
            + " bytes: " + HexDump(data, size));
}

} // namespace plat
