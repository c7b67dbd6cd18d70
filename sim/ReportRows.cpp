/*
 * Holds the table of every configuration item the unit reports, with its factory value and Form.
 * For each Form it decides whether a command's value is accepted and what text is then stored.
 * acceptedValue trims blanks from the value and hands it to a helper for the row's Form. The
 * helper either returns the normalised text or refuses with nullopt. Fixed and Clock rows are
 * always refused here. identityKeys lists the items the identity report repeats.
 */
#include "ReportRows.h"

#include "Numbers.h"

#include <array>

namespace qz5::sim {
namespace {

// Rows with low < high limit whole values: Sensitivity takes 1 to 17. Rows left at 0, 0 accept any
// whole number.
constexpr std::array rows{
    ReportRow{"Max Direction Counter", "3", Form::Fixed},
    ReportRow{"FFT Bin Bitshift", "2", Form::Fixed},
    ReportRow{"Min APD", "0.25", Form::Decimal},
    ReportRow{"Max APD", "4.5", Form::Decimal},
    ReportRow{"Min TPD", "0.1", Form::Decimal},
    ReportRow{"Max TPD", "2.5", Form::Decimal},
    ReportRow{"Phase Offset", "12.5", Form::Decimal},
    ReportRow{"V Sample Start Location", "16", Form::Whole},
    ReportRow{"V Max Slope Counter", "4", Form::Whole},
    ReportRow{"Zero Suppress", "F", Form::Flag},
    ReportRow{"Continuous", "F", Form::Flag},
    ReportRow{"Error Reporting", "F", Form::Flag},
    ReportRow{"PS Max Delta", "8", Form::Fixed},
    ReportRow{"Horizontal", "1", Form::Decimal},
    ReportRow{"Vertical", "1", Form::Decimal},
    ReportRow{"Deadband", "1.5", Form::Decimal},
    ReportRow{"Left Channel", "Left 12, Right 7", Form::Fixed},
    ReportRow{"Bitshift", "3", Form::Whole},
    ReportRow{"Custom Protocol", "DSSS.SSSAAA.AAA", Form::Text},
    ReportRow{"Serial Protocol", "3, Generic", Form::Protocol},
    ReportRow{"Radar", "On", Form::OnOff},
    ReportRow{"Time", "", Form::Clock},
    ReportRow{"Sample Frequency Divider", "4", Form::Whole},
    ReportRow{"FFT K3", "0.125", Form::Fixed},
    ReportRow{"FFT K2", "0.25", Form::Fixed},
    ReportRow{"FFT K1", "0.5", Form::Fixed},
    ReportRow{"Right Noise Floor", "1500", Form::Decimal},
    ReportRow{"Left Noise Floor", "1450", Form::Decimal},
    ReportRow{"Display Fractional", "T", Form::Flag},
    ReportRow{"Display Vehicles", "F", Form::Flag},
    ReportRow{"Sensitivity", "8", Form::Whole, {}, 1, 17},
    ReportRow{"Tau", "0.35", Form::Decimal},
    ReportRow{"Data Hold Time", "1000", Form::Whole, {}, 0, 9999},
    ReportRow{"Speed Increase Count", "3", Form::Whole},
    ReportRow{"Delta Lock Count", "5", Form::Whole},
    ReportRow{"Maximum Speed", "200.0", Form::Speed},
    ReportRow{"Minimum Speed", "5.0", Form::Speed},
    ReportRow{"Tight K", "0.8", Form::Decimal},
    ReportRow{"Loose K", "0.2", Form::Decimal},
    ReportRow{"Lock Delta", "2", Form::Decimal},
    ReportRow{"Speed Lock", "T", Form::Flag},
    ReportRow{"Baud Rate", "9600", Form::Choice, "1200 2400 4800 9600 19200 38400 57600 115200"},
    ReportRow{"Target Select", "Fast", Form::Choice, "Fast Strong"},
    ReportRow{"Target Report", "All", Form::Choice, "All Approach Recede"},
    ReportRow{"Update Rate", "100", Form::Whole, {}, 0, 999},
    ReportRow{"Squelch", "T", Form::Flag},
    ReportRow{"rtc", "T", Form::Flag},
    ReportRow{"Accelerometer", "F", Form::Flag},
    ReportRow{"Radar Band", "Ka", Form::Choice, "Ka K"},
    ReportRow{"Speed Format", "MPH", Form::Choice, "MPH KPH MPS FPS"},
    ReportRow{"Vgunn", "2.45", Form::Decimal},
    ReportRow{"SGND", "0.002", Form::Fixed},
    ReportRow{"RFI_Detect_L", "0", Form::Fixed},
    ReportRow{"5V0", "5.01", Form::Decimal},
    ReportRow{"3V3", "3.31", Form::Decimal},
    ReportRow{"1V9", "1.9", Form::Decimal},
    ReportRow{"7V2", "7.18", Form::Decimal},
    ReportRow{"5V2", "5.2", Form::Decimal},
    ReportRow{"Serial Number", "0", Form::Serial},
    ReportRow{"Display", "4 Digit", Form::Fixed},
    ReportRow{"App ID", "QZ5 Traffic 2.14", Form::Fixed},
    ReportRow{"Product Code", "QZ5-KA-100", Form::Fixed},
    ReportRow{"Compile Date", "Oct 23 2006", Form::Fixed},
    ReportRow{"Compile Time", "14:05:09", Form::Fixed},
    ReportRow{"Minimum Magnitude", "30", Form::Decimal},
    ReportRow{"Noise Ceiling", "42,7", Form::NoiseCeiling},
    ReportRow{"V Min Peak Delta", "6", Form::Fixed},
    // Newer than the configuration program: it does not know this key.
    ReportRow{"Filter Taps", "16", Form::Fixed},
};

// Indexed by protocol number. Numbers from 15 up to lastProtocol are accepted but named
// "Reserved".
constexpr std::array<std::string_view, 15> protocolNames{
    "None", "Sign/Video", "Velmar Sign", "Generic", "Locked Speed 1", "Locked Speed 2", "Wendril",
    "D SSS", "D S SS", "D SSS.S", "DSSS.AAA", "SSS.AAA", "Hex", "MIRODEX", "Custom"};
constexpr long lastProtocol = 70;

std::optional<std::string> choiceOf(std::string_view choices, std::string_view value)
{
    // Walks the words separated by blanks. The stored text is the word as written in choices, so
    // "mph" is stored as "MPH".
    while (!choices.empty()) {
        const std::size_t blank = choices.find(' ');
        const std::string_view word = choices.substr(0, blank);
        if (sameWord(word, value))
            return std::string(word);
        // On the last word, find gives npos, so the whole remainder is removed and the loop ends.
        choices.remove_prefix(blank == std::string_view::npos ? choices.size() : blank + 1);
    }
    return std::nullopt;
}

std::optional<std::string> flagOf(std::string_view value, const char* on, const char* off)
{
    // T, 1 and the on word all give the on word. For OnOff rows "t" stores "On", while for Flag
    // rows it stores "T".
    if (sameWord(value, "T") || value == "1" || sameWord(value, on))
        return on;
    if (sameWord(value, "F") || value == "0" || sameWord(value, off))
        return off;
    return std::nullopt;
}

std::optional<std::string> wholeOf(const ReportRow& row, std::string_view value)
{
    const auto number = wholeNumber(value);
    // A row with low equal to high has no range. to_string normalises the number, so "+007" is
    // stored as "7".
    const bool ranged = row.low < row.high;
    if (!number || (ranged && (*number < row.low || *number > row.high)))
        return std::nullopt;
    return std::to_string(*number);
}

std::optional<std::string> speedOf(std::string_view value)
{
    const auto number = decimalNumber(value);
    // Example: "55" is stored as "55.0". Negative numbers and numbers above 999 are refused.
    if (!number || *number < 0 || *number > 999)
        return std::nullopt;
    return decimalText(*number, 1);
}

std::optional<std::string> protocolOf(std::string_view value)
{
    const auto number = wholeNumber(value);
    // Example: "3" gives "3, Generic", "20" gives "20, Reserved", and "71" is refused.
    if (!number || *number < 0 || *number > lastProtocol)
        return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(*number);
    const std::string_view name = index < protocolNames.size() ? protocolNames[index] : "Reserved";
    return std::to_string(*number) + ", " + std::string(name);
}

std::optional<std::string> noiseCeilingOf(std::string_view current, std::string_view value)
{
    if (!decimalNumber(value))
        return std::nullopt;
    // Keeps the measured part from the comma on. With current "42,7" and value "40", the stored
    // value becomes "40,7". Without a comma in current, only the value is stored.
    const std::size_t comma = current.find(',');
    return std::string(value) + std::string(current.substr(comma == std::string_view::npos ? current.size() : comma));
}

}  // namespace

std::span<const ReportRow> reportRows()
{
    return rows;
}

std::optional<std::string> acceptedValue(const ReportRow& row, std::string_view current,
                                         std::string_view value)
{
    // Only blanks are trimmed. Text rows take the untrimmed value, so free text keeps its spaces.
    const std::string_view number = trimmed(value);
    switch (row.form) {
    case Form::Choice: return choiceOf(row.choices, number);
    case Form::OnOff: return flagOf(number, "On", "Off");
    case Form::Flag: return flagOf(number, "T", "F");
    case Form::Whole: return wholeOf(row, number);
    // The trimmed text is stored as given once it parses, so "1.50" stays "1.50" and is not
    // reformatted.
    case Form::Decimal: return decimalNumber(number) ? std::optional(std::string(number)) : std::nullopt;
    case Form::Speed: return speedOf(number);
    case Form::Text: return std::string(value);
    case Form::Protocol: return protocolOf(number);
    case Form::NoiseCeiling: return noiseCeilingOf(current, number);
    // A serial must be a whole number from 0 to 99999999. The range is checked through a temporary
    // Whole row that carries it.
    case Form::Serial: return wholeOf({row.key, row.initial, Form::Whole, {}, 0, 99999999}, number);
    case Form::Fixed:
    case Form::Clock: return std::nullopt;
    }
    // Reached only for a form value outside the enumerators.
    return std::nullopt;
}

std::span<const std::string_view> identityKeys()
{
    static constexpr std::array<std::string_view, 5> keys{"App ID", "Product Code", "Compile Date",
                                                          "Compile Time", "Serial Number"};
    return keys;
}

}  // namespace qz5::sim
