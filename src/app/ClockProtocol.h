#pragma once
// The clock's text protocol: command texts, hue and colour arithmetic, and the reading of the
// clock's replies. Pure functions, so the main window only moves values between them and its controls.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace clock_protocol {

// Hue byte 0..255 with full saturation and value as a $00BBGGRR colour (integer arithmetic).
std::uint32_t HsvToColor(int h, int s, int v);
// The windows show hues on a 0..360 slider; halves go to the even neighbour both ways.
int SliderToHue(int position);
int HueToSlider(int hue);

// Display elements in the order of "AT+COLORS=" indices.
enum class Element { Time = 0, Colon = 1, SecBar = 2, Temp = 3, Celsius = 4, Date = 5 };
constexpr int ElementCount = 6;
// The fields of a "+GCONF:" state report, in the order the clock sends them.
enum class GconfField {
    AutoBrightness = 0, // "1" = on
    Brightness = 1, // 1..255
    RainbowClock = 2, // "1" = on
    TimeHue = 3,
    ColonHue = 4,
    TempHue = 5,
    CelsiusHue = 6,
    SecBarHue = 7,
    DateHue = 8,
    RainbowDate = 9, // "1" = on
    ScrollSpeed = 10, // milliseconds
    AlarmHour = 11,
    AlarmMinute = 12,
    SnoozeCount = 13,
    SnoozeTime = 14, // seconds
    AlarmOn = 15, // "1" = on
    VoiceMode = 16, // 0 off, 1 every minute, 2 every 15 minutes, 3 every hour
    TempSign = 17, // 1 = negative
    TempWhole = 18,
    TempFraction = 19,
};
constexpr int GconfFieldCount = 20;
// The element's hue among the "+GCONF:" fields.
GconfField HueField(Element e);

// Command and reply texts that more than one place sends or recognises.
inline constexpr const char* StateQuery = "AT+GCONF=?";
inline constexpr const char* StateReplyPrefix = "+GCONF:";

// Each ':' of HH:mm:ss is the user's time separator.
std::string TimeCommand(int year, int month, int day, int hour, int minute, int second, char separator = ':');
std::string SaveAlarmCommand(bool on, const std::string& hh, const std::string& mm,
    const std::string& snoozeCountItem, const std::string& snoozeTimeItem);
std::string ColorsCommand(int elementIndex, int hue);
// mode 0 = voice off; -1 = box checked but no mode chosen (the command then ends after "=").
std::string TimeVoiceCommand(int mode);
std::string TextCommand(int hue, const std::string& text);
// Text the user typed, made safe for one datagram: line ends would start a second command.
std::string StripLineEnds(const std::string& text);
// Alarm hour and minute as typed: true when both are whole numbers in range (0-23, 0-59).
bool ValidAlarmTime(const std::string& hh, const std::string& mm);

// Temperature text from sign code, integer part and fraction, e.g. "-3.5 ºC" (UTF-8).
std::string TemperatureText(const std::string& sign, const std::string& whole, const std::string& fraction);

// A "+GCONF:" state report, field by field; a field the reply does not carry is absent.
struct StateReport {
    std::vector<std::string> fields;
    bool Has(GconfField f) const { return static_cast<size_t>(f) < fields.size(); }
    const std::string& Text(GconfField f) const { return fields.at(static_cast<size_t>(f)); }
    // The field read as a number, def for text that is not one.
    long long Number(GconfField f, long long def) const;
    // A hue or the voice mode: the number's low eight bits.
    int Byte(GconfField f, long long def) const { return static_cast<int>(Number(f, def) & 0xFF); }
    bool On(GconfField f) const { return Has(f) && Text(f) == "1"; }
    // List items the numeric fields select: "5x", "5 min".
    std::string SnoozeCountItem() const;
    std::string SnoozeTimeItem() const;
};

struct Reply {
    bool busy = false; // "+error:txt_buf_busy"
    std::optional<std::string> temperature; // from "AT+USMS=" (the temperature text)
    std::optional<StateReport> state; // from "+GCONF:"
};

// The texts of a reply (temperature, state fields) come as one line each: its line end cut, a tab
// read as a blank, other control bytes dropped. The busy reply is recognised as sent, only exactly.
Reply ParseReply(const std::string& packet);

} // namespace clock_protocol
