/*
 * Parses the unit's clock reply, builds the clock-setting command from the six box texts, and runs
 * the read of the unit's clock over the link. ReadRadarClock sends "Time?", passes the first line
 * of each reply chunk to ReadClockLine, and hands every piece found to the view. A reply line has
 * a date part cut on '/' and a time part cut on ':', with a blank between them.
 * MakeSetClockCommand and PcTimeLine both go through Format, which writes the CalendarTime fields
 * in order from year to second.
 */
#include "services/Clock.h"

#include <cstdio>
#include <mutex>

#include "common/DecimalText.h"
#include "link/Link.h"

namespace qz5::services {

namespace {

// How many "Time?" queries ReadRadarClock sends before it reports failure.
constexpr int kClockReadAttempts = 3;

// Cuts `text` at the first `separator`: the part before it is returned, `text` keeps the rest.
std::optional<std::string> CutBefore(std::string_view& text, char separator)
{
    // Without a separator `text` is left unchanged; with one, "2006/10/23" gives "2006" and leaves
    // "10/23".
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string before(text.substr(0, at));
    text.remove_prefix(at + 1);
    return before;
}

// Reads "A<sep>B<sep>C" into three fields starting at `first`; false at the first missing separator.
bool ReadThreeFields(std::string_view part, char separator, ClockReading& reading, ClockField first)
{
    // The pieces follow ClockField order, so starting at Year fills Year, Month and Day, and
    // starting at Hour fills Hour, Minute and Second.
    const auto index = static_cast<std::size_t>(first);
    reading.pieces[index] = CutBefore(part, separator);
    if (!reading.pieces[index])
        return false;
    reading.pieces[index + 1] = CutBefore(part, separator);
    if (!reading.pieces[index + 1])
        return false;
    // The last field takes everything that is left, further separators included.
    reading.pieces[index + 2] = std::string(part);
    return true;
}

std::string Format(const char* format, const CalendarTime& time)
{
    // snprintf cuts off any longer output at the buffer's end.
    char text[128];
    std::snprintf(text, sizeof text, format, time.year, time.month, time.day, time.hour, time.minute,
                  time.second);
    return text;
}

}  // namespace

std::string_view FirstLine(std::string_view chunk)
{
    return chunk.substr(0, chunk.find_first_of("\r\n"));
}

ClockReading ReadClockLine(std::string_view firstLine)
{
    ClockReading reading;
    // Only the first blank splits the line; a line without any blank gives no pieces and an
    // incomplete reading.
    const std::size_t blank = firstLine.find(' ');
    if (blank == std::string_view::npos)
        return reading;
    // When the date part fails, the pieces it did find stay set and no time pieces are read.
    if (!ReadThreeFields(firstLine.substr(0, blank), '/', reading, ClockField::Year))
        return reading;
    // The reading is complete only when both parts have both of their separators.
    reading.complete = ReadThreeFields(firstLine.substr(blank + 1), ':', reading, ClockField::Hour);
    return reading;
}

std::string InvalidIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

SetClockCommand MakeSetClockCommand(const ClockTexts& boxes)
{
    auto text = [&](ClockField field) -> const std::string& { return boxes[static_cast<std::size_t>(field)]; };
    // The year is checked first, with 0 as the fallback, so a year that is not a number gives an
    // empty command and no error box.
    if (common::ReadWholeNumberOr(text(ClockField::Year), 0) <= 0)
        return {};
    CalendarTime time;
    // This order decides which bad box is reported: with minute "x" and day "y" both bad, the
    // message names "x".
    const std::pair<ClockField, int*> checkOrder[] = {
        {ClockField::Second, &time.second}, {ClockField::Minute, &time.minute}, {ClockField::Hour, &time.hour},
        {ClockField::Day, &time.day},       {ClockField::Month, &time.month},   {ClockField::Year, &time.year}};
    for (const auto& [field, number] : checkOrder) {
        const auto value = common::ReadWholeNumber(text(field));
        if (!value)
            return {std::nullopt, InvalidIntegerMessage(text(field))};
        *number = *value;
    }
    // For example, 2006, 10, 23, 14, 5, 9 gives "Time: 2006, 10, 23, 14, 05, 09\n".
    return {Format("Time: %04d, %02d, %02d, %02d, %02d, %02d\n", time), std::nullopt};
}

ClockTexts ClockTextsFor(const CalendarTime& time)
{
    return {std::to_string(time.year), std::to_string(time.month),  std::to_string(time.day),
            std::to_string(time.hour), std::to_string(time.minute), std::to_string(time.second)};
}

std::string PcTimeLine(const CalendarTime& time)
{
    // No padding is used, so 14:05:09 shows as "14:5:9".
    return Format("PC: %d/%d/%d %d:%d:%d", time);
}

void ReadRadarClock(link::Link& link, ClockView& view)
{
    // Echo stays off for the whole exchange and is turned back on only after the lock scope ends.
    link.SetEcho(false);
    {
        // The lock is held across all attempts, so each reply chunk read here belongs to this
        // exchange.
        std::lock_guard guard(link.ReadLock());
        std::string lastLine;
        bool read = false;
        for (int attempt = 0; attempt < kClockReadAttempts && !read; ++attempt) {
            link.SendDeviceCommand("Time?\n");
            const std::string chunk = link.ReadReplyChunk();
            // Kept outside the loop for the failure message that follows it.
            lastLine = std::string(FirstLine(chunk));
            const ClockReading reading = ReadClockLine(lastLine);
            // Pieces from an incomplete attempt still fill their boxes, so the boxes can show a
            // partial time.
            for (std::size_t field = 0; field < kClockFieldCount; ++field)
                if (reading.pieces[field])
                    view.FillClockBox(static_cast<ClockField>(field), *reading.pieces[field]);
            read = reading.complete;
        }
        if (!read) {
            view.AppendOutputLine("Unable to read time:");
            view.AppendOutputLine("=" + lastLine);
        }
    }
    link.SetEcho(true);
}

}  // namespace qz5::services
