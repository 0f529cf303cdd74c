/*
 * Pins the clock's text protocol in both directions: the commands built for it, and the replies
 * that ParseReply sorts into a busy flag, a temperature text or a state report. Most tests walk a
 * table of inputs and expected results. State reports are comma-separated and read by position, so
 * the field order, the fallbacks for short reports and the cleaning of control bytes are each
 * checked separately.
 */
#include "app/ClockProtocol.h"

#include <gtest/gtest.h>

using namespace clock_protocol;

TEST(ClockProtocol, HsvToColorMatchesTheClocksTable)
{
    // Hue runs over 0..255 and red sits in the lowest byte, so hue 0 gives 0x0000FF and hue 171,
    // close to blue, gives 0xFF0002.
    struct Row {
        int hue;
        std::uint32_t color;
    } rows[] = { { 0, 0x0000FF }, { 43, 0x00FFFD }, { 85, 0x00FF01 }, { 128, 0xFFFE00 }, { 171, 0xFF0002 },
        { 213, 0xFF00FE }, { 255, 0x0500FF } };
    for (const Row& r : rows)
        EXPECT_EQ(HsvToColor(r.hue, 255, 255), r.color) << r.hue;
    // With zero saturation the hue has no effect: value 200 is 0xC8 in all three channels.
    EXPECT_EQ(HsvToColor(77, 0, 200), 0xC8C8C8u);
}

TEST(ClockProtocol, EveryHueSurvivesTheSliderRoundTrip)
{
    // The slider's 360 maps to hue 255, so 180 falls on 127.5 and becomes 128, while hue 128 falls
    // on about 180.7 and becomes 181.
    EXPECT_EQ(SliderToHue(180), 128);
    EXPECT_EQ(HueToSlider(128), 181);
    EXPECT_EQ(SliderToHue(360), 255);
    // Only this direction is lossless. Slider 180 becomes hue 128 and returns as 181, because
    // there are more slider positions than hues.
    for (int hue = 0; hue <= 255; ++hue)
        EXPECT_EQ(SliderToHue(HueToSlider(hue)), hue) << hue;
}

TEST(ClockProtocol, CommandTexts)
{
    // Date and time parts are padded to two digits, but alarm parts go out as given. "5x" is cut
    // to 5 and "5 min" becomes 300 seconds. Voice mode -1 leaves the value empty. Line breaks are
    // removed from the text, so "AT+RST?" stays part of the message instead of starting a line of
    // its own.
    struct Row {
        std::string got, want;
    } rows[] = {
        { TimeCommand(2017, 12, 1, 14, 5, 9), "AT+TIME=2017-12-01 14:05:09" },
        { TimeCommand(2026, 1, 31, 0, 0, 0, '.'), "AT+TIME=2026-01-31 00.00.00" },
        { SaveAlarmCommand(true, "6", "30", "5x", "5 min"), "AT+SAVEAL=1,6,30,5,300" },
        { SaveAlarmCommand(false, "23", "59", "8x", "30 min"), "AT+SAVEAL=0,23,59,8,1800" },
        { ColorsCommand(3, 171), "AT+COLORS=3,171" },
        { TimeVoiceCommand(0), "AT+TIMEVOICE=0" },
        { TimeVoiceCommand(2), "AT+TIMEVOICE=2" },
        { TimeVoiceCommand(-1), "AT+TIMEVOICE=" },
        { TextCommand(128, "line\r\nAT+RST?"), "AT+TEXT=128,lineAT+RST?" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want);
}

TEST(ClockProtocol, AlarmTimeIsCheckedBeforeItGoesOut)
{
    // Hours must lie in 0..23 and minutes in 0..59. Empty or non-numeric text is refused, while a
    // leading blank is accepted.
    struct Row {
        const char* hh;
        const char* mm;
        bool ok;
    } rows[] = { { "6", "30", true }, { "0", "0", true }, { "23", "59", true }, { "24", "0", false },
        { "7", "60", false }, { "", "5", false }, { "x", "5", false }, { "-1", "5", false },
        { "123", "5", false }, { " 7", "05", true } };
    for (const Row& r : rows)
        EXPECT_EQ(ValidAlarmTime(r.hh, r.mm), r.ok) << r.hh << ":" << r.mm;
}

TEST(ClockProtocol, BusyReplyOnlyWhenThePieceIsExact)
{
    // Even a trailing carriage return defeats the match, so line ends have to be stripped before
    // ParseReply, as the fuzz harness does.
    EXPECT_TRUE(ParseReply("+error:txt_buf_busy").busy);
    EXPECT_FALSE(ParseReply("+error:txt_buf_busy\r").busy);
    EXPECT_FALSE(ParseReply("+error:other").busy);
    EXPECT_FALSE(ParseReply("+error:").busy);
}

TEST(ClockProtocol, TemperatureReport)
{
    // Only a first field of 1 gives a minus; 0, 2 and "x" all give a plus. Missing fields count as
    // empty text, so "AT+USMS=1" leaves just the sign and the point.
    struct Row {
        const char* packet;
        const char* text;
    } rows[] = { { "AT+USMS=1,3,5", "-3.5 \u00BAC" }, { "AT+USMS=0,21,5", "+21.5 \u00BAC" },
        { "AT+USMS=2,21,5", "+21.5 \u00BAC" }, { "AT+USMS=x,4,0", "+4.0 \u00BAC" },
        { "AT+USMS=1", "-. \u00BAC" } };
    for (const Row& r : rows) {
        Reply reply = ParseReply(r.packet);
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(reply.temperature) << r.packet;
        EXPECT_EQ(*reply.temperature, r.text);
    }
}

TEST(ClockProtocol, StateReportFieldsAndSelections)
{
    // Positions count from 0: the 85 at 5 is the temperature hue, 171 at 7 the seconds bar hue, 5
    // and 300 at 13 and 14 the snooze pair, and the last three values form the temperature.
    Reply reply = ParseReply("+GCONF:0,128,0,0,21,85,128,171,213,0,50,6,30,5,300,1,2,0,21,5");
    ASSERT_TRUE(reply.state);
    const StateReport& s = *reply.state;
    EXPECT_EQ(s.fields.size(), 20u);
    EXPECT_FALSE(s.On(GconfField::AutoBrightness));
    EXPECT_EQ(s.Number(GconfField::Brightness, 128), 128);
    EXPECT_EQ(s.Byte(HueField(Element::Temp), 0), 85);
    EXPECT_EQ(s.Byte(HueField(Element::SecBar), 0), 171);
    EXPECT_EQ(s.SnoozeCountItem(), "5x");
    EXPECT_EQ(s.SnoozeTimeItem(), "5 min");
    EXPECT_TRUE(s.On(GconfField::AlarmOn));
    EXPECT_EQ(s.Byte(GconfField::VoiceMode, 0), 2);
    EXPECT_EQ(TemperatureText(s.Text(GconfField::TempSign), s.Text(GconfField::TempWhole),
                  s.Text(GconfField::TempFraction)),
        "+21.5 \u00BAC");
}

TEST(ClockProtocol, StateFieldsSitInTheClocksOrder)
{
    // Each field's text names its own position, "f0,f1,f2" and so on, so an enumerator that moves
    // reads a text with the wrong number.
    std::string body;
    for (int i = 0; i < GconfFieldCount; ++i)
        body += (i ? ",f" : "f") + std::to_string(i);
    const StateReport s = *ParseReply(StateReplyPrefix + body).state;
    const std::pair<GconfField, const char*> rows[] = { { GconfField::AutoBrightness, "f0" },
        { GconfField::Brightness, "f1" }, { GconfField::RainbowClock, "f2" }, { GconfField::TimeHue, "f3" },
        { GconfField::ColonHue, "f4" }, { GconfField::TempHue, "f5" }, { GconfField::CelsiusHue, "f6" },
        { GconfField::SecBarHue, "f7" }, { GconfField::DateHue, "f8" }, { GconfField::RainbowDate, "f9" },
        { GconfField::ScrollSpeed, "f10" }, { GconfField::AlarmHour, "f11" },
        { GconfField::AlarmMinute, "f12" }, { GconfField::SnoozeCount, "f13" },
        { GconfField::SnoozeTime, "f14" }, { GconfField::AlarmOn, "f15" }, { GconfField::VoiceMode, "f16" },
        { GconfField::TempSign, "f17" }, { GconfField::TempWhole, "f18" },
        { GconfField::TempFraction, "f19" } };
    for (const auto& [field, text] : rows)
        EXPECT_EQ(s.Text(field), text);
    // SecBarHue comes after both temperature hues in the report, so each element is paired with
    // its field explicitly.
    const std::pair<Element, GconfField> hues[]
        = { { Element::Time, GconfField::TimeHue }, { Element::Colon, GconfField::ColonHue },
              { Element::SecBar, GconfField::SecBarHue }, { Element::Temp, GconfField::TempHue },
              { Element::Celsius, GconfField::CelsiusHue }, { Element::Date, GconfField::DateHue } };
    for (const auto& [element, field] : hues)
        EXPECT_EQ(HueField(element), field) << static_cast<int>(element);
}

TEST(ClockProtocol, StateReportEdgeCases)
{
    // Dereferences the state unchecked, so it suits only texts that parse as a report. The report
    // is returned by value and outlives the temporary reply.
    auto state = [](const std::string& fields) { return *ParseReply(StateReplyPrefix + fields).state; };
    // Snooze seconds: 90 -> Round(1.5) = 2, 150 -> Round(2.5) = 2 (half to even), 60 -> "1 min" (no such
    // item).
    EXPECT_EQ(state("0,1,0,0,0,0,0,0,0,0,0,0,0,5,90").SnoozeTimeItem(), "2 min");
    EXPECT_EQ(state("0,1,0,0,0,0,0,0,0,0,0,0,0,5,150").SnoozeTimeItem(), "2 min");
    EXPECT_EQ(state("0,1,0,0,0,0,0,0,0,0,0,0,0,5,60").SnoozeTimeItem(), "1 min");
    // 300 is 256 + 44, so 44 remains.
    EXPECT_EQ(state("0,1,0,300").Byte(GconfField::TimeHue, 0), 44); // hues keep their low eight bits
    EXPECT_EQ(state("0,abc").Number(GconfField::Brightness, 128), 128); // not a number: the default
    StateReport shortReply = state("1,200"); // a short reply carries two fields only
    EXPECT_TRUE(shortReply.Has(GconfField::Brightness));
    EXPECT_FALSE(shortReply.Has(GconfField::RainbowClock));
    // The snooze count would be field 13, which this report lacks, so the item falls back to "5x".
    EXPECT_EQ(shortReply.SnoozeCountItem(), "5x");
    // A bare prefix is still a state report, with no fields rather than one empty field. Without
    // the leading plus there is no report at all.
    EXPECT_TRUE(ParseReply("+GCONF:").state->fields.empty());
    EXPECT_FALSE(ParseReply("GCONF:1").state);
    EXPECT_FALSE(ParseReply("").state);
}

// The texts a reply hands the window come as one line: the line end cut, a tab a blank, other
// control bytes dropped. Only the busy reply is compared as sent.
TEST(ClockProtocol, ReplyTextsCarryNoControlCharacter)
{
    // Holds the first 17 fields and a trailing comma; each row appends the three temperature
    // fields.
    const std::string state = "+GCONF:0,200,1,0,21,85,128,171,213,1,50,6,30,3,600,1,2,";
    struct Row {
        const char* name;
        // A std::string with an explicit length lets the NUL row keep its zero byte, where a plain
        // literal would end early.
        std::string packet;
        std::string temperature;
        // Stays empty for the temperature report, which has no state to compare.
        std::string lastField;
    } rows[] = {
        { "CR LF", state + "0,21,5\r\n", "+21.5 \u00BAC", "5" },
        { "ESC", state + "0,21,5\x1b[0m", "+21.5[0m \u00BAC", "5[0m" },
        { "BEL", state + "0,2\a1,4", "+21.4 \u00BAC", "4" },
        { "TAB", state + "0,21,\t3", "+21. 3 \u00BAC", " 3" },
        { "NUL", state + std::string("0,21,2\0", 7), "+21.2 \u00BAC", "2" },
        { "temperature report", "AT+USMS=1,3,5\r\n", "-3.5 \u00BAC", "" },
    };
    for (const Row& r : rows) {
        const Reply reply = ParseReply(r.packet);
        // The text comes ready-made from a temperature report, or is put together below from the
        // three fields of a state report.
        std::string temperature = reply.temperature.value_or("");
        if (reply.state)
            temperature = TemperatureText(reply.state->Text(GconfField::TempSign),
                reply.state->Text(GconfField::TempWhole), reply.state->Text(GconfField::TempFraction));
        EXPECT_EQ(temperature, r.temperature) << r.name;
        if (reply.state) {
            EXPECT_EQ(reply.state->fields.back(), r.lastField) << r.name;
        }
    }
    // The default of -1 tells a failed read apart from the expected 5.
    EXPECT_EQ(ParseReply(state + "0,21,5\r\n").state->Number(GconfField::TempFraction, -1), 5);
}
