// The clock's text rules: reading the unit's reply line and building the clock-setting command.

#include <gtest/gtest.h>

#include "CaseName.h"
#include "services/Clock.h"

namespace qz5::services {
namespace {

using Pieces = std::array<std::optional<std::string>, kClockFieldCount>;

// One reply line and what ReadClockLine should make of it: one piece for each clock field, absent
// where the reading stopped, and whether all six pieces were found.
struct ReadCase {
    const char* name;
    const char* line;
    Pieces pieces;
    bool complete;
};

void PrintTo(const ReadCase& testCase, std::ostream* out) { *out << testCase.name; }

class ClockLines : public ::testing::TestWithParam<ReadCase> {};

// The line splits at its first blank into a date part and a time part, and a line without a blank
// gives nothing. Year and month each need the '/' after them, and the day takes the rest of the
// date part. Hour and minute each need the ':' after them, and the second takes the rest of the
// line. For example, "2006/10/23 14:05" gives the year, month, day and "14". The minute has no
// second ':' after it, so it and the second stay absent, and complete is false.
TEST_P(ClockLines, FillWhatStandsBetweenTheSeparators)
{
    const ClockReading reading = ReadClockLine(GetParam().line);
    EXPECT_EQ(reading.pieces, GetParam().pieces);
    EXPECT_EQ(reading.complete, GetParam().complete);
}

// Short name for an absent piece in the table below.
const std::nullopt_t none = std::nullopt;

// SeparatorsOnly shows that empty pieces still count as found, so six empty strings make a
// complete reading.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClockLines,
    ::testing::Values(ReadCase{"TwoDigitTime", "2006/10/23 14:05:09", {"2006", "10", "23", "14", "05", "09"}, true},
                      ReadCase{"OneDigitTime", "2006/10/23 9:5:7", {"2006", "10", "23", "9", "5", "7"}, true},
                      ReadCase{"ExtraSlashInTheDay", "1/2/3/4 5:6:7", {"1", "2", "3/4", "5", "6", "7"}, true},
                      ReadCase{"DateOnly", "2006/10/23", {none, none, none, none, none, none}, false},
                      ReadCase{"DashInTheTime", "2006/10/23 14-05", {"2006", "10", "23", none, none, none}, false},
                      ReadCase{"NoSeconds", "2006/10/23 14:05", {"2006", "10", "23", "14", none, none}, false},
                      ReadCase{"DashesInTheDate", "2006-10-23 14:05:09", {none, none, none, none, none, none}, false},
                      ReadCase{"DashAfterTheMonth", "2006/10-23 14:05:09", {"2006", none, none, none, none, none}, false},
                      ReadCase{"Empty", "", {none, none, none, none, none, none}, false},
                      // A blank ends the date part; everything after it is the time part.
                      ReadCase{"TextAfterTheSeconds", "2006/10/23 14:05:09 extra", {"2006", "10", "23", "14", "05", "09 extra"}, true},
                      ReadCase{"LettersAndALongSecond", "AB/CD/EF GH:IJ:KLMNOPQRSTUVWXYZ0123456789",
                               {"AB", "CD", "EF", "GH", "IJ", "KLMNOPQRSTUVWXYZ0123456789"}, true},
                      ReadCase{"SeparatorsOnly", "// ::", {"", "", "", "", "", ""}, true}),
    testsupport::CaseName());

// FirstLine cuts at the first '\r' or '\n', so a clock line standing on a later line is never
// read.
TEST(ClockReply, OnlyTheFirstLineCounts)
{
    EXPECT_EQ(FirstLine("NO CLOCK HERE\n2006/10/23 14:05:09\n"), "NO CLOCK HERE");
    EXPECT_EQ(FirstLine("2006/10/23 14:05:09\r\nOK"), "2006/10/23 14:05:09");
    EXPECT_EQ(FirstLine("A\rB\nC"), "A");
    EXPECT_EQ(FirstLine(""), "");
    // The first line has no blank, so no piece is found and the reading is incomplete.
    EXPECT_FALSE(ReadClockLine(FirstLine("NO CLOCK HERE\n2006/10/23 14:05:09\n")).complete);
}

// One set of box texts with the command line or error it should give. When both are absent,
// nothing is sent and nothing is reported.
struct SetCase {
    const char* name;
    ClockTexts boxes;  // year, month, day, hour, minute, second
    std::optional<std::string> line;
    std::optional<std::string> error;
};

void PrintTo(const SetCase& testCase, std::ostream* out) { *out << testCase.name; }

class SetClock : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetClock, ChecksTheBoxesInOrderAndFormatsTheCommand)
{
    // The result holds either a line or an error. An invalid year yields neither of them.
    const SetClockCommand command = MakeSetClockCommand(GetParam().boxes);
    EXPECT_EQ(command.line, GetParam().line);
    EXPECT_EQ(command.error, GetParam().error);
}

// Year is padded to four digits and the other fields to two, while wider or negative values print
// in full. A leading blank or plus sign is accepted. A value too large for an integer is rejected
// like any other non-number.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SetClock,
    ::testing::Values(
        SetCase{"ShortYearPadded", {"6", "1", "2", "3", "4", "5"}, "Time: 0006, 01, 02, 03, 04, 05\n", std::nullopt},
        SetCase{"OneDigitFieldsPadded", {"2007", "2", "3", "9", "5", "7"}, "Time: 2007, 02, 03, 09, 05, 07\n", std::nullopt},
        // No range check; longer and negative numbers print in full.
        SetCase{"NoRangeCheck", {"12345", "13", "-1", "25", "100", "-7"}, "Time: 12345, 13, -1, 25, 100, -7\n", std::nullopt},
        SetCase{"BlankAndPlusSigns", {" 2007", "+2", "3", "9", "5", "7"}, "Time: 2007, 02, 03, 09, 05, 07\n", std::nullopt},
        // A year that is not a positive whole number: nothing at all, not even a message.
        SetCase{"EmptyYear", {"", "x", "x", "x", "x", "x"}, std::nullopt, std::nullopt},
        SetCase{"YearZero", {"0", "1", "2", "3", "4", "5"}, std::nullopt, std::nullopt},
        SetCase{"NegativeYear", {"-2007", "1", "2", "3", "4", "5"}, std::nullopt, std::nullopt},
        SetCase{"YearWithALetter", {"2007x", "1", "2", "3", "4", "5"}, std::nullopt, std::nullopt},
        // The first failing box in the order second, minute, hour, day, month.
        SetCase{"SecondBeforeMinute", {"2007", "1", "2", "3", "y", "x"}, std::nullopt, "'x' is not a valid integer value"},
        SetCase{"MinuteBeforeHour", {"2007", "m", "d", "h", "y", "5"}, std::nullopt, "'y' is not a valid integer value"},
        SetCase{"HourBeforeDay", {"2007", "m", "d", "h", "4", "5"}, std::nullopt, "'h' is not a valid integer value"},
        SetCase{"DayBeforeMonth", {"2007", "m", "d", "3", "4", "5"}, std::nullopt, "'d' is not a valid integer value"},
        SetCase{"Month", {"2007", "m", "2", "3", "4", "5"}, std::nullopt, "'m' is not a valid integer value"},
        SetCase{"EmptySecond", {"2007", "1", "2", "3", "4", ""}, std::nullopt, "'' is not a valid integer value"},
        SetCase{"DecimalSecond", {"2007", "1", "2", "3", "4", "5.0"}, std::nullopt, "'5.0' is not a valid integer value"},
        SetCase{"SecondTooLarge", {"2007", "1", "2", "3", "4", "99999999999"}, std::nullopt,
                "'99999999999' is not a valid integer value"}),
    testsupport::CaseName());

// The PC time is given without padding in both the boxes and the output line, unlike the
// zero-padded set command.
TEST(PcClock, BoxesAndOutputLineHaveNoLeadingZeros)
{
    const CalendarTime time{2007, 2, 3, 9, 5, 7};
    EXPECT_EQ(ClockTextsFor(time), (ClockTexts{"2007", "2", "3", "9", "5", "7"}));
    EXPECT_EQ(PcTimeLine(time), "PC: 2007/2/3 9:5:7");
}

}  // namespace
}  // namespace qz5::services
