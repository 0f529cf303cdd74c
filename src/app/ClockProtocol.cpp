/*
 * Turns values into the clock's command texts and the clock's replies into a Reply, without any
 * state between calls. Commands go out without a line end. For replies, ParseReply looks at the
 * packet's opening characters and cuts the rest into comma-separated parts, which StateReport then
 * reads by index, with defaults for missing or non-numeric fields. Colours and hues are integers
 * 0..255 throughout, and only the slider conversions use the 0..360 scale.
 */
#include "app/ClockProtocol.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

#include <cstdio>

namespace clock_protocol {

using plat::Copy;
using plat::IntToStr;
using plat::Round;
using plat::StrToIntDef;
using plat::Trim;

// The hue circle is cut into six sectors: 6*h/256 picks one and the remainder f is the place
// inside it, where one channel is at v, one at p and one moves (q falls, t rises). For h=128,
// s=v=255: 768/256 = 3 and f = 0, so p = 0, q = 65025/256 = 254 and the result is b=255, g=254,
// r=0, or 0xFFFE00.
std::uint32_t HsvToColor(int h, int s, int v)
{
    int r, g, b;
    if (s == 0) {
        r = g = b = v;
    } else {
        const int sector = (6 * h) / 256;
        const int f = (6 * h) % 256;
        const int p = ((255 - s) * v) / 256;
        const int q = (v * (255 - (s * f) / 256)) / 256;
        const int t = (v * (255 - (s * (255 - f)) / 256)) / 256;
        switch (sector) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
        }
    }
    return static_cast<std::uint32_t>(b * 65536 + g * 256 + r);
}

// Slider 180 gives 127.5, which goes to 128.
int SliderToHue(int position)
{
    return static_cast<int>(Round(static_cast<long double>(position) / 360.0L * 255.0L));
}

// A slider step is finer than a hue step, so a hue survives the way there and back: 128 gives
// 180.7, so 181, and 181 gives 128.2, so 128 again.
int HueToSlider(int hue)
{
    return static_cast<int>(Round(static_cast<long double>(hue) / 255.0L * 360.0L));
}

// The command's element order and the report's field order differ, so a cast would not do: SecBar
// is element 2 but field 7, Temp is element 3 but field 5.
GconfField HueField(Element e)
{
    switch (e) {
    case Element::Time:
        return GconfField::TimeHue;
    case Element::Colon:
        return GconfField::ColonHue;
    case Element::SecBar:
        return GconfField::SecBarHue;
    case Element::Temp:
        return GconfField::TempHue;
    case Element::Celsius:
        return GconfField::CelsiusHue;
    case Element::Date:
        return GconfField::DateHue;
    }
    // Reached only by a value outside the enumeration; the time's hue then stands in.
    return GconfField::TimeHue;
}

std::string TimeCommand(int year, int month, int day, int hour, int minute, int second, char separator)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "AT+TIME=%04d-%02d-%02d %02d%c%02d%c%02d", year, month, day, hour,
        separator, minute, separator, second);
    return buf;
}

// Hour and minute are inserted as given; the caller trims and checks them first.
std::string SaveAlarmCommand(bool on, const std::string& hh, const std::string& mm,
    const std::string& snoozeCountItem, const std::string& snoozeTimeItem)
{
    // "5x" gives 5; "5 min" gives 300.
    const std::string count = Trim(snoozeCountItem.substr(0, snoozeCountItem.find('x')));
    const std::string minutes = snoozeTimeItem.substr(0, snoozeTimeItem.find(' '));
    const long long seconds = StrToIntDef(minutes, 0) * 60;
    return "AT+SAVEAL=" + std::string(on ? "1" : "0") + "," + hh + "," + mm + "," + count + ","
        + IntToStr(seconds);
}

std::string ColorsCommand(int elementIndex, int hue)
{
    return "AT+COLORS=" + IntToStr(elementIndex) + "," + IntToStr(hue);
}

std::string TimeVoiceCommand(int mode)
{
    return "AT+TIMEVOICE=" + (mode < 0 ? std::string() : IntToStr(mode));
}

std::string TextCommand(int hue, const std::string& text)
{
    return "AT+TEXT=" + IntToStr(hue) + "," + StripLineEnds(text);
}

std::string StripLineEnds(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

bool ValidAlarmTime(const std::string& hh, const std::string& mm)
{
    auto inRange = [](const std::string& text, int max) {
        const std::string t = Trim(text);
        // Two characters at most, and digits only, so std::stoi below can neither throw nor see a
        // sign: "7" and " 07 " pass, "007", "-1" and "" do not.
        if (t.empty() || t.size() > 2)
            return false;
        for (char c : t)
            if (c < '0' || c > '9')
                return false;
        return std::stoi(t) <= max;
    };
    return inRange(hh, 23) && inRange(mm, 59);
}

// Only a sign code that reads as 1 gives a minus: "1", "3", "5" become -3.5, while "0" or an empty
// code gives a plus.
std::string TemperatureText(const std::string& sign, const std::string& whole, const std::string& fraction)
{
    return std::string(StrToIntDef(sign, 0) == 1 ? "-" : "+") + whole + "." + fraction + " \u00BA" + "C";
}

long long StateReport::Number(GconfField f, long long def) const
{
    // Has comes first because Text throws for an index past the end.
    return Has(f) ? StrToIntDef(Text(f), def) : def;
}

std::string StateReport::SnoozeCountItem() const
{
    return IntToStr(Number(GconfField::SnoozeCount, 5)) + "x";
}

std::string StateReport::SnoozeTimeItem() const
{
    // Halves go to the even minute: 90 s gives "2 min" and 150 s gives "2 min" as well.
    return IntToStr(Round(static_cast<double>(Number(GconfField::SnoozeTime, 300)) / 60.0)) + " min";
}

namespace {

// Piece 1 of the text split at the separator; empty when there is none.
std::string secondPiece(const std::string& text, char separator)
{
    const auto pieces = plat::SplitString(text, std::string(1, separator));
    return pieces.size() > 1 ? pieces[1] : std::string();
}

} // namespace

// The parts are tested one after the other, not as alternatives, so one Reply can carry more than
// one result; an unknown packet gives an empty one.
Reply ParseReply(const std::string& packet)
{
    Reply reply;
    std::string w = packet;
    if (Copy(packet, 1, 7) == "+error:") {
        // The text after the colon replaces w, so the temperature test below looks at the error's
        // content, while the state test further down still looks at the whole packet.
        w = secondPiece(w, ':');
        reply.busy = w == "txt_buf_busy";
    }
    if (Copy(w, 1, 8) == "AT+USMS=") {
        // Shown in the window's title: the reply's line end and other control bytes stay out.
        const auto parts = plat::SplitString(plat::SingleLineText(secondPiece(w, '=')), ",");
        // A reply with fewer than three parts gives empty texts here instead of an index past the
        // end.
        auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
        reply.temperature = TemperatureText(part(0), part(1), part(2));
    }
    if (packet.rfind(StateReplyPrefix, 0) == 0) {
        StateReport state;
        const std::string body = plat::SingleLineText(secondPiece(w, ':')); // as the temperature's
        // A report with an empty body still counts as a state, but with no fields, so every Has
        // answers false.
        if (!body.empty())
            state.fields = plat::SplitString(body, ",");
        reply.state = std::move(state);
    }
    return reply;
}

} // namespace clock_protocol
