// How report values are read: each value form against the unit's odd and malformed texts.
#include "config/ValueForms.h"

#include <gtest/gtest.h>

#include "BindingRow.h"

#include <string>
#include <vector>

namespace qz5::config {
namespace {

TEST(FlagValue, OnlyTInEitherCaseIsOn)
{
    for (const char* on : {"T", "t"})
        EXPECT_TRUE(FlagIsOn(on)) << on;
    // Any text other than one T or t is off, including true, 1, padded text, a doubled T and a
    // single escaped byte.
    for (const char* off : {"F", "f", "1", "true", "", "t ", " t", "TT", "\xd4"})
        EXPECT_FALSE(FlagIsOn(off)) << off;
}

TEST(ChoiceValue, TheFirstEqualWordSelectsElseTheDefault)
{
    struct Case {
        std::string_view key;
        std::string value;
        std::string_view button;
    };
    // Words are compared whole, ignoring case: kph gives KPH, but kph with a trailing blank and an
    // empty value fall back to the default button, MPH for the speed format. Words are matched
    // whole, so Knots selects the default too. For radar, T gives Radar_Off; for continuous, T
    // gives Lock_Cont while F and empty give Lock_Hold.
    const std::vector<Case> cases = {
        {"speed format", "KPH", "KPH"},       {"speed format", "kph", "KPH"},
        {"speed format", "Knots", "MPH"},     {"speed format", "MPS", "MPS"},
        {"speed format", "fps", "FPS"},       {"speed format", "kph ", "MPH"},
        {"speed format", "", "MPH"},          {"target report", "Recede", "Report_Recede"},
        {"target report", "APPROACH", "Report_Approach"},
        {"target report", "Both", "Report_All"},
        {"target select", "Strong", "Select_Strong"},
        {"target select", "Fast", "Select_Fast"},
        {"radar", "On", "Radar_On"},          {"radar", "T", "Radar_Off"},
        {"radar band", "K", "K"},             {"radar band", "Ka", "Ka"},
        {"continuous", "T", "Lock_Cont"},     {"continuous", "F", "Lock_Hold"},
        {"continuous", "", "Lock_Hold"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenButton(Row(c.key).choices, c.value).control, c.button) << c.key << "=" << c.value;
}

TEST(BaudListValue, AReportedRateNotInTheListShows115200)
{
    // Positions index the rate list: 1200 at 0, 9600 at 3, 57600 at 6 and 115200 at 7. A leading
    // blank or zero still finds 9600, while 14400, a word, empty text and a trailing blank all
    // give 7.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"9600", 3}, {"1200", 0}, {"57600", 6}, {"115200", 7}, {"14400", 7},
        {"fast", 7}, {"", 7},     {" 9600", 3}, {"09600", 3},  {"9600 ", 7},
    };
    for (const auto& [value, position] : cases)
        EXPECT_EQ(BaudRatePosition(value), position) << value;
}

TEST(ProtocolIndexValue, OnlyTheNumberBeforeACommaCounts)
{
    // Without a comma the value gives 0, as does text before the comma that is no number; 3, 14,
    // 70 and 99 are each read before their comma.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"3, Generic", 3}, {"3", 0}, {"14,Custom", 14}, {"x, y", 0}, {",", 0}, {"70, ", 70}, {"99, Big", 99},
    };
    for (const auto& [value, position] : cases)
        EXPECT_EQ(ProtocolPosition(value), position) << value;
}

TEST(TextToCommaValue, AValueWithoutACommaEmptiesTheBox)
{
    // Only the text before a comma is kept; with no comma, or nothing before it, the box is
    // emptied.
    EXPECT_EQ(TextBeforeComma("42,7"), "42");
    EXPECT_EQ(TextBeforeComma("42"), "");
    EXPECT_EQ(TextBeforeComma(",7"), "");
}

TEST(ChannelPairValue, CountsAreCutByPositionAndReadAsWholeNumbers)
{
    struct Case {
        std::string value;
        std::int32_t left, right;
    };
    // The text is cut by position, not by its labels: "Left 12" alone gives 0 and 12, "Left 5
    // Right 9" gives 0 and 9, and a lower-case "right" leaves the right count 0. Unreadable counts
    // give 0.
    const std::vector<Case> cases = {
        {"Left 12, Right 7", 12, 7},  {"Left 007, Right 007", 7, 7}, {"Left 12", 0, 12},
        {"Left 5 Right 9", 0, 9},     {"L,Right 3", 0, 3},          {"", 0, 0},
        {"Left 12, right 7", 12, 0},  {"Left x, Right y", 0, 0},    {"Left 1,Right", 1, 0},
    };
    for (const Case& c : cases) {
        const ChannelCounts counts = ReadChannelPair(c.value);
        EXPECT_EQ(counts.left, c.left) << c.value;
        EXPECT_EQ(counts.right, c.right) << c.value;
    }
}

TEST(DateTimeValue, FieldsFollowTheSeparatorsWithTheirDefaults)
{
    using Fields = std::array<std::int32_t, 6>;
    // Defaults are 2005 for the year and 1 for each other field. In each case the text after the
    // last separator found is read as the seconds: 42 alone becomes 42 seconds, "2006/10/23" sets
    // year, month and 23 seconds with the day left at 1, and "14:05" leaves the minute at 1 and
    // sets 5 seconds. Fields that are no numbers keep their defaults.
    const std::vector<std::pair<std::string, Fields>> cases = {
        {"2006/10/23 14:05:09", {2006, 10, 23, 14, 5, 9}},
        {"no separators", {2005, 1, 1, 1, 1, 1}},
        {"", {2005, 1, 1, 1, 1, 1}},
        {"42", {2005, 1, 1, 1, 1, 42}},
        {"2006/10/23", {2006, 10, 1, 1, 1, 23}},
        {"2006/10/23 14:05", {2006, 10, 23, 14, 1, 5}},
        {"x/y/z a:b:c", {2005, 1, 1, 1, 1, 1}},
    };
    for (const auto& [value, fields] : cases)
        EXPECT_EQ(ReadDateTime(value), fields) << value;
}

TEST(ReportKeys, AreMatchedWholeAfterLowerCasing)
{
    // Keys are matched whole after lower-casing, so a trailing blank, a partial word or a doubled
    // blank finds nothing.
    EXPECT_EQ(FindBinding(LowerCase("Speed Format"))->key, "speed format");
    EXPECT_EQ(FindBinding(LowerCase("SPEED LOCK"))->key, "speed lock");
    EXPECT_EQ(FindBinding(LowerCase("Radar"))->key, "radar");
    // Display has a binding, but its form marks it as ignored.
    EXPECT_EQ(FindBinding(LowerCase("Display"))->form, ValueForm::Ignored);
    for (const char* unknown : {"speed format ", "speed", "radar  band", "Foo", ""})
        EXPECT_EQ(FindBinding(LowerCase(unknown)), nullptr) << unknown;
    // The count of bindings is fixed here, so adding or removing one must change this number.
    EXPECT_EQ(SettingBindings().size(), 67U);
}

}  // namespace
}  // namespace qz5::config
