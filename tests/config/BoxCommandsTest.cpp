// What each command family sends, and how the ranged boxes correct what is typed.
#include "config/BoxCommands.h"

#include "config/ValueForms.h"

#include <gtest/gtest.h>

#include "BindingRow.h"
#include "CommaLocale.h"

#include <optional>
#include <string>
#include <vector>

namespace qz5::config {
namespace {

// One Enter case. A nullopt boxText means the family writes nothing back to the box.
struct EnterCase {
    std::string_view key;
    std::string text;
    std::optional<std::string> line;
    std::optional<std::string> boxText = std::nullopt;  // written back by the family
};

// Shared by both Enter tests, so the same table is checked under the default locale and under a
// decimal comma. In the table, "12.7" in a whole-number box sends and writes back 0. A cosine box
// sends "0.9" as its single-precision value, 0.899999976158142. Speed boxes send one decimal ("7"
// gives "7.0") and default to 200.0 for maximum and 5.0 for minimum.
void ExpectEachFamilysLine()
{
    const std::vector<EnterCase> cases = {
        // Decimal boxes: three decimals, cut; not a number sends 0.
        {"5v2", "5.2", "5V2: 5.2\n"},
        {"5v2", "5.23456", "5V2: 5.234\n"},
        {"5v2", "5.2000", "5V2: 5.2\n"},
        {"left noise floor", "1500", "Left Noise Floor: 1500\n"},
        {"max tpd", "abc", "Max TPD: 0\n"},
        {"max tpd", ".5", "Max TPD: 0\n"},
        {"max tpd", "5.", "Max TPD: 0\n"},
        {"tau", "007", "tau: 7\n"},
        {"vgunn", "2.45", "VGUNN: 2.45\n"},
        {"noise ceiling", "42", "Noise Ceiling: 42\n"},
        // Whole-number boxes write the number back.
        {"delta lock count", "12.7", "Delta Lock Count: 0\n", "0"},
        {"delta lock count", "-3", "Delta Lock Count: -3\n", "-3"},
        {"bitshift", "0042", "Bitshift: 42\n", "42"},
        {"sample frequency divider", "8", "Sample Frequency Divider: 8\n", "8"},
        // Cosine boxes: the single-precision value in the general form.
        {"horizontal", "0.9", "Horizontal: 0.899999976158142\n"},
        {"horizontal", "1", "Horizontal: 1\n"},
        {"horizontal", "0.5", "Horizontal: 0.5\n"},
        {"horizontal", "", "Horizontal: 0\n"},
        {"vertical", "0.000001", "Vertical: 9.99999997475243E-7\n"},
        // Speed boxes: one decimal, their own default.
        {"maximum speed", "55.5", "Maximum Speed: 55.5\n"},
        {"maximum speed", "12.5", "Maximum Speed: 12.5\n"},
        {"maximum speed", "7", "Maximum Speed: 7.0\n"},
        {"maximum speed", "", "Maximum Speed: 200.0\n"},
        {"minimum speed", "", "Minimum Speed: 5.0\n"},
        // Ranged whole-number boxes: their own default.
        {"sensitivity", "17", "Sensitivity: 17\n"},
        {"sensitivity", "x", "Sensitivity: 8\n"},
        {"update rate", "", "Update Rate: 1\n"},
        {"data hold time", "abc", "Data Hold Time: 1000\n"},
        {"data hold time", "250", "Data Hold Time: 250\n"},
        // The custom protocol goes as typed.
        {"custom protocol", "DSSS.SSS x", "Custom Protocol: DSSS.SSS x\n"},
    };
    for (const EnterCase& c : cases) {
        // Row fails the test when the key has no binding. Each case must give the expected line
        // and box text and no error.
        const BoxCommand command = CommandOnEnter(Row(c.key), c.text);
        EXPECT_EQ(command.line, c.line) << c.key << " " << c.text;
        EXPECT_EQ(command.boxText, c.boxText) << c.key << " " << c.text;
        EXPECT_FALSE(command.error) << c.key << " " << c.text;
    }
}

TEST(EnterInABox, SendsItsFamilysLine)
{
    ExpectEachFamilysLine();
}

// The unit reads numbers with a point whatever the desktop's language.
TEST(EnterInABox, SendsThePointOnADesktopWithADecimalComma)
{
    // The whole table runs again while this object is in scope, and every line must still use a
    // point.
    const testsupport::CommaLocale comma;
    ExpectEachFamilysLine();
}

TEST(EnterInABox, ASignAfterThePointStopsWithTheMessageAndSendsNothing)
{
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"maximum speed", "'1.-5' is not a valid floating point value"},
        {"horizontal", "'1.-5' is not a valid floating point value"},
        {"5v2", "'1.-5' is not a valid floating point value"},
    };
    // Speed, cosine and decimal boxes each stop with the message and send no line.
    for (const auto& [key, message] : cases) {
        const BoxCommand command = CommandOnEnter(Row(key), "1.-5");
        EXPECT_FALSE(command.line) << key;
        EXPECT_EQ(command.error, message) << key;
    }
    // A decimal box names the text as cut to three decimals.
    EXPECT_EQ(CommandOnEnter(Row("5v2"), "1.-56789").error, "'1.-56' is not a valid floating point value");
}

// Zero suppress sends 1 or 0 and the other switches send T or F. The key is written as the binding
// spells it, for example "rtc".
TEST(SwitchLines, TAndFExceptZeroSuppress)
{
    EXPECT_EQ(SwitchLine(Row("squelch"), true), "Squelch: T\n");
    EXPECT_EQ(SwitchLine(Row("squelch"), false), "Squelch: F\n");
    EXPECT_EQ(SwitchLine(Row("rtc"), true), "rtc: T\n");
    EXPECT_EQ(SwitchLine(Row("error reporting"), false), "Error Reporting: F\n");
    EXPECT_EQ(SwitchLine(Row("zero suppress"), true), "Zero Suppress: 1\n");
    EXPECT_EQ(SwitchLine(Row("zero suppress"), false), "Zero Suppress: 0\n");
}

TEST(DropDownLines, TheBaudCaptionOrTheProtocolPosition)
{
    // The baud rate sends its caption, except at position 0 where it sends "1" whatever the
    // caption. The protocol sends its position and ignores the caption.
    EXPECT_EQ(DropDownLine(Row("baud rate"), 6, "57600"), "Baud Rate: 57600\n");
    EXPECT_EQ(DropDownLine(Row("baud rate"), 0, "odd"), "Baud Rate: 1\n");
    EXPECT_EQ(DropDownLine(Row("serial protocol"), 70, ""), "Serial Protocol: 70\n");
}

TEST(RangeCorrection, KeepsTheTypedNumberWithinTheBoxsRange)
{
    struct Case {
        std::string_view key;
        std::string text;
        std::optional<std::string> corrected;
        bool selected = false;
    };
    // A nullopt means the text is left as typed, and selected means the whole text is selected
    // after the correction. Upper limits: update rate 999, data hold time 9999, sensitivity 17,
    // speeds 999. Text that is not a number or is below range becomes "0", or "1" for sensitivity.
    // An empty maximum speed and "55." typed partway are left alone.
    const std::vector<Case> cases = {
        {"update rate", "1500", "999"},      {"update rate", "", "0", true},
        {"update rate", "5", std::nullopt},  {"update rate", "1000", "999"},
        {"update rate", "abc", "0", true},   {"data hold time", "12000", "9999"},
        {"data hold time", "", "0", true},   {"data hold time", "10000", "9999"},
        {"sensitivity", "0", "1", true},     {"sensitivity", "20", "17"},
        {"sensitivity", "17", std::nullopt}, {"maximum speed", "55.", std::nullopt},
        {"maximum speed", "55.5", std::nullopt}, {"maximum speed", "1234", "999"},
        {"maximum speed", "1200.0", "999"},  {"maximum speed", "a", "0", true},
        {"maximum speed", "-4", "0", true},  {"maximum speed", "", std::nullopt},
        {"maximum speed", "1.2.", "0", true}, {"minimum speed", "999.5", "999"},
        {"minimum speed", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        const RangeCorrection correction = CorrectRange(Row(c.key), c.text);
        EXPECT_EQ(correction.text, c.corrected) << c.key << " " << c.text;
        EXPECT_EQ(correction.selectAll, c.selected) << c.key << " " << c.text;
        EXPECT_FALSE(correction.error) << c.key << " " << c.text;
    }
    // A sign right after the point gives an error rather than a correction.
    EXPECT_EQ(CorrectRange(Row("maximum speed"), "1.-5").error, "'1.-5' is not a valid floating point value");
}

}  // namespace
}  // namespace qz5::config
