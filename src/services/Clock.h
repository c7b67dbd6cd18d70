#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qz5::link {
class Link;
}

namespace qz5::services {

// The six clock boxes of the Time/Date page, in their tab order.
enum class ClockField { Year, Month, Day, Hour, Minute, Second };
inline constexpr std::size_t kClockFieldCount = 6;
using ClockTexts = std::array<std::string, kClockFieldCount>;

// A calendar time as the PC's clock gives it, milliseconds dropped.
struct CalendarTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// What one clock reply gives: the pieces found before the first missing separator, as received.
struct ClockReading {
    std::array<std::optional<std::string>, kClockFieldCount> pieces;
    bool complete = false;
};

// The text before the first CR or LF.
std::string_view FirstLine(std::string_view chunk);

// Reads "Y/M/D h:m:s" from the first line of a reply: the date part before the first blank, the
// time part after it; fields are what stands between the separators, unchecked, so "1/2/3/4"
// gives the day "3/4".
ClockReading ReadClockLine(std::string_view firstLine);

// The clock-setting command for the six boxes, or why none is sent.
struct SetClockCommand {
    std::optional<std::string> line;   // "Time: %04d, %02d, %02d, %02d, %02d, %02d\n"
    std::optional<std::string> error;  // the message for the first box that is not a whole number
};
// Nothing (no line, no error) when the year is not a positive whole number; otherwise the boxes
// are checked in the order second, minute, hour, day, month, year. No range check is made.
SetClockCommand MakeSetClockCommand(const ClockTexts& boxes);

// "'%s' is not a valid integer value"
std::string InvalidIntegerMessage(std::string_view text);

// The six box texts for a time: plain decimal numbers without leading zeros.
ClockTexts ClockTextsFor(const CalendarTime& time);
// "PC: %d/%d/%d %d:%d:%d"
std::string PcTimeLine(const CalendarTime& time);

// The window side of the clock read. Each call returns once the window has done it.
class ClockView {
public:
    virtual ~ClockView() = default;
    virtual void FillClockBox(ClockField field, const std::string& text) = 0;
    virtual void AppendOutputLine(const std::string& line) = 0;
};

// "Get Radar Date": up to three "Time?" and one reply chunk each, under the read lock and without
// echo; the first complete reading ends it. Every piece read fills its box, also in an attempt that
// fails; after three failures the Output pane gets "Unable to read time:" and "=" plus the first
// line of the last chunk.
void ReadRadarClock(link::Link& link, ClockView& view);

}  // namespace qz5::services
