// The program's binding table against the simulated unit's own rows: every key the program reads
// is one the unit reports, and every command the program sends changes what the next report says.
#include "config/BoxCommands.h"
#include "config/SettingBindings.h"
#include "config/ValueForms.h"
#include "link/ReplyParser.h"

#include "ReportRows.h"
#include "UnitState.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qz5::config {
namespace {

// The report as the program reads it: lower-case keys and their values.
class ReportItems : public link::ReplySink {
public:
    // Joins the configuration and identity reports into CRLF lines and adds a NUL after the end.
    // It passes the length without the NUL, and ParseReply calls KeyValue for each key line.
    explicit ReportItems(const sim::UnitState& unit)
    {
        std::string text;
        for (const std::string& line : unit.configurationReport(false))
            text += line + "\r\n";
        for (const std::string& line : unit.identityReport())
            text += line + "\r\n";
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        link::ParseReply(buffer.data(), text.size(), *this);
    }
    // Keys are lower-cased to match the binding table's lower-case keys; a key reported twice
    // keeps its last value.
    void KeyValue(const std::string& key, const std::string& value) override { items[LowerCase(key)] = value; }
    void CopyrightLine(const std::string&) override {}
    void UnrecognisedLine(const std::string&) override {}

    std::map<std::string, std::string> items;
};

// Hands a command line to the unit as its command interpreter does: "key: value".
bool UnitTakes(sim::UnitState& unit, const std::string& line)
{
    // The value is everything after the first ": " without the final "\n". For "Squelch: T\n" the
    // separator is at 7, so the value is substr(9, 11 - 7 - 3), which is "T".
    const std::size_t separator = line.find(": ");
    EXPECT_NE(separator, std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("\n")) << line;
    return unit.set(line.substr(0, separator), line.substr(separator + 2, line.size() - separator - 3));
}

// Builds a new report on each call, so the value read reflects every set made before it. A missing
// key fails the test and gives an empty string.
std::string ReportedValue(const sim::UnitState& unit, std::string_view key)
{
    const ReportItems report(unit);
    const auto item = report.items.find(std::string(key));
    EXPECT_NE(item, report.items.end()) << key;
    return item == report.items.end() ? std::string() : item->second;
}

TEST(BindingsAgainstUnit, EveryKeyTheProgramReadsIsOneTheUnitReports)
{
    const sim::UnitState unit("1234", 0);
    const ReportItems report(unit);
    for (const SettingBinding& binding : SettingBindings())
        EXPECT_TRUE(report.items.contains(std::string(binding.key))) << binding.key;
}

TEST(BindingsAgainstUnit, EveryRadioButtonAndSwitchChangesTheNextReport)
{
    sim::UnitState unit("1234", 0);
    for (const SettingBinding& binding : SettingBindings()) {
        // Each radio choice's own line is sent, and the next report must select that same control.
        for (const RadioChoice& choice : binding.choices) {
            ASSERT_TRUE(UnitTakes(unit, std::string(choice.line))) << choice.line;
            EXPECT_EQ(ChosenButton(binding.choices, ReportedValue(unit, binding.key)).control, choice.control)
                << choice.line;
        }
        if (binding.family == CommandFamily::Switch || binding.family == CommandFamily::DigitSwitch) {
            // The order true, false, true makes each line change the flag from its opposite state,
            // so a switch that ignores its line is caught.
            for (const bool on : {true, false, true}) {
                ASSERT_TRUE(UnitTakes(unit, SwitchLine(binding, on))) << binding.key;
                EXPECT_EQ(FlagIsOn(ReportedValue(unit, binding.key)), on) << binding.key;
            }
        }
    }
}

TEST(BindingsAgainstUnit, EveryBoxAndListChangesTheNextReport)
{
    sim::UnitState unit("1234", 0);
    for (const SettingBinding& binding : SettingBindings()) {
        // Text boxes get "DSSS.S" and every other box gets "7". A binding whose Enter sends no
        // line is skipped.
        const std::string typed = binding.family == CommandFamily::TextBox ? "DSSS.S" : "7";
        const auto command = CommandOnEnter(binding, typed);
        if (!command.line)
            continue;
        ASSERT_TRUE(UnitTakes(unit, *command.line)) << *command.line;
        const std::string reported = ReportedValue(unit, binding.key);
        // For a TextToComma value only the text before the comma is compared.
        const std::string shown =
            binding.form == ValueForm::TextToComma ? std::string(TextBeforeComma(reported)) : reported;
        if (binding.family == CommandFamily::TextBox)
            EXPECT_EQ(shown, typed);
        else
            EXPECT_EQ(std::stod(shown), 7.0) << binding.key << ": " << reported;
    }
    // Drop-downs: the protocol is sent by position 12, and the baud rate by its caption "57600" at
    // position 6.
    ASSERT_TRUE(UnitTakes(unit, DropDownLine(*FindBinding("serial protocol"), 12, "")));
    EXPECT_EQ(ProtocolPosition(ReportedValue(unit, "serial protocol")), 12);
    ASSERT_TRUE(UnitTakes(unit, DropDownLine(*FindBinding("baud rate"), 6, "57600")));
    EXPECT_EQ(BaudRatePosition(ReportedValue(unit, "baud rate")), 6U);
}

TEST(BindingsAgainstUnit, TheUnitRefusesValuesItCannotTake)
{
    sim::UnitState unit("1234", 0);
    // Each line has a value out of range or of the wrong form, and the unit must refuse it.
    for (const char* line : {"Sensitivity: 40\n", "Maximum Speed: 1200.0\n", "Radar Band: X\n",
                             "Serial Protocol: 71\n", "Squelch: maybe\n", "5V2: abc\n"})
        EXPECT_FALSE(UnitTakes(unit, line)) << line;
}

}  // namespace
}  // namespace qz5::config
