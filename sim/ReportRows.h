#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qz5::sim {

// How the unit stores an item, and so which values a settings command may give it.
enum class Form {
    Fixed,         // reported only; no command changes it
    Choice,        // one of a few words
    OnOff,         // T or F in a command, On or Off in the report
    Flag,          // T or F (1 or 0 accepted too)
    Whole,         // a whole number, within a range when one is given
    Decimal,       // any number
    Speed,         // a number from 0 to 999, reported with one decimal after two blanks
    Text,          // free text
    Protocol,      // a protocol number 0..70, reported with its short name
    NoiseCeiling,  // a number, reported with the noise the unit measured after a comma
    Clock,         // the running clock
    Serial,        // the serial number the unit answers to when addressed
};

struct ReportRow {
    std::string_view key;      // as the unit writes it
    std::string_view initial;  // factory setting
    Form form;
    std::string_view choices = {};  // Choice: the accepted words, separated by blanks
    long low = 0;                   // Whole: the accepted range, when low < high
    long high = 0;
};

// Every item of the configuration report, in the order the unit writes them.
std::span<const ReportRow> reportRows();

// The value a command turns into the stored value of the row, or nothing when the unit refuses it.
// Clock rows are set through UnitClock.
std::optional<std::string> acceptedValue(const ReportRow& row, std::string_view current,
                                         std::string_view value);

// The items the identity report repeats, in its order.
std::span<const std::string_view> identityKeys();

}  // namespace qz5::sim
