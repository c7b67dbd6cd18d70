/*
 * Checks how a saved report is compared with the unit's current one. SameSetting tells whether two
 * raw values would show alike in a setting's controls, and DifferingSettings walks the saved pairs
 * and lists those bound to a restorable control that the given filter lets through and that are
 * not the same setting. Each change keeps the report's own key spelling and both values, in the
 * saved order.
 */
#include "config/SettingDifferences.h"

#include <gtest/gtest.h>

namespace qz5::config {
namespace {

std::vector<std::string> KeysOf(const std::vector<SettingChange>& changes)
{
    std::vector<std::string> keys;
    for (const SettingChange& change : changes)
        keys.push_back(change.key);
    return keys;
}

// A filter that lets every binding through.
bool Everywhere(const SettingBinding&)
{
    return true;
}

// Values are compared as the controls would show them: case is ignored for buttons and flags, only
// the part before a comma counts where the text after it is not a setting, and a plain text box
// compares exactly, so 55.0 and 55 differ.
TEST(SettingDifferences, ValuesThatTheControlsShowAlikeAreTheSameSetting)
{
    const struct {
        std::string_view key, a, b;
        bool same;
    } cases[] = {
        {"speed format", "KPH", "kph", true},
        {"speed format", "Knots", "MPH", true},  // both select the default button
        {"speed format", "KPH", "MPH", false},
        {"squelch", "T", "t", true},
        {"squelch", "T", "F", false},
        {"noise ceiling", "42,7", "42,9", true},  // the unit's measured noise follows the comma
        {"noise ceiling", "42,7", "43,7", false},
        {"serial protocol", "3,Generic", "3,other text", true},
        {"maximum speed", "55.0", "55.0", true},
        {"maximum speed", "55.0", "55", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameSetting(*FindBinding(c.key), c.a, c.b), c.same) << c.key << ": " << c.a << " / " << c.b;
}

TEST(SettingDifferences, OnlyRestorableReachableSettingsThatDifferAreListedInTheSavedOrder)
{
    const link::ReportPairs saved = {{"Maximum Speed", "45.0"}, {"Speed Format", "MPH"}, {"Baud Rate", "9600"},
                               {"Time", "2006/10/23 14:05:09"}, {"Serial Number", "1234"},
                               {"Squelch", "T"}, {"Filter Taps", "3"}, {"Tau", "0.5"}};
    const link::ReportPairs unit = {{"Squelch", "F"}, {"Speed Format", "KPH"}, {"Maximum Speed", "45.0"},
                              {"Baud Rate", "115200"}, {"Time", "2026/12/13 03:40:00"},
                              {"Serial Number", "99"}, {"Filter Taps", "4"}, {"Tau", "0.7"}};
    // Bindings carry lower-cased keys, so the filter compares with "tau" and keeps Tau out of the
    // list.
    const auto notTau = [](const SettingBinding& binding) { return binding.key != "tau"; };

    const auto changes = DifferingSettings(saved, unit, notTau);

    // The line rate, the clock and the serial number are not settings to give back; an unknown key
    // has no control; a setting out of the user's reach stays.
    EXPECT_EQ(KeysOf(changes), (std::vector<std::string>{"Speed Format", "Squelch"}));
    ASSERT_EQ(changes.size(), 2u);
    // unitValue is what the unit has now, savedValue what the file holds.
    EXPECT_EQ(changes[0].unitValue, "KPH");
    EXPECT_EQ(changes[0].savedValue, "MPH");
    // Identical reports give no change even with every binding allowed.
    EXPECT_TRUE(DifferingSettings(saved, saved, Everywhere).empty());
}

}  // namespace
}  // namespace qz5::config
