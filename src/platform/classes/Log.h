#pragma once
// The program's one logger: levelled lines to a sink the program may replace (standard error by
// default), and a wire trace of device traffic switched on per channel by TESSALY_TRACE
// (for example TESSALY_TRACE=udp,serial,boot). Callable from any thread.

#include <cstddef>
#include <functional>
#include <string>

namespace plat {

enum class TLogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4 };

// Channels of the wire trace, as bits of one mask.
enum class TTraceChannel : unsigned { Udp = 1u << 0, Serial = 1u << 1, Boot = 1u << 2 };

// Receives each whole line, without a line end. Runs under the logger's lock: it must not log (nor
// cause a Qt message while those are routed here).
using TLogSink = std::function<void(TLogLevel level, const std::string& line)>;

// An empty sink restores standard error. Every line reaches it with the user information of its
// URLs masked (MaskUrlCredentials).
void SetLogSink(TLogSink sink);
// Lines below the level are dropped (Info by default). Trace lines obey their channel instead.
void SetLogLevel(TLogLevel level);
TLogLevel LogLevel();

void LogWrite(TLogLevel level, const std::string& line);
inline void LogError(const std::string& line)
{
    LogWrite(TLogLevel::Error, line);
}
inline void LogWarning(const std::string& line)
{
    LogWrite(TLogLevel::Warning, line);
}
inline void LogInfo(const std::string& line)
{
    LogWrite(TLogLevel::Info, line);
}
inline void LogDebug(const std::string& line)
{
    LogWrite(TLogLevel::Debug, line);
}

// The toolkit's own messages (Qt warnings) go to the logger while on; off puts back the handler
// that was there before.
void RouteQtMessagesToLog(bool on);

// "udp,boot" gives the mask of those channels; unknown names and blanks are ignored.
unsigned ParseTraceChannels(const std::string& list);
// The channels TESSALY_TRACE names now.
unsigned TraceChannelsFromEnvironment();
// The channels on; at start those of TraceChannelsFromEnvironment().
unsigned TraceChannels();
void SetTraceChannels(unsigned mask);
bool TraceOn(TTraceChannel channel);

// The text with the user information of every URL in it ("user:password@" after "scheme://")
// replaced by "***@", so that a password given in an address is never written out.
std::string MaskUrlCredentials(const std::string& text);

// Bytes as two-digit hex separated by spaces, then the printable ones between bars: "41 0d |A.|".
std::string HexDump(const char* data, std::size_t size);
// One trace line "<channel> <what> <n> bytes: <hex dump>" when the channel is on.
void TraceBytes(TTraceChannel channel, const std::string& what, const char* data, std::size_t size);

} // namespace plat
