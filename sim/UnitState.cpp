/*
 * Holds the unit's settings as one string per report row, in the order reportRows gives, with the
 * clock and log kept beside them. Report text is built row by row through line. Commands go
 * through set, which finds the key without regard to case and lets acceptedValue decide.
 * restoreDefaults and clearFlash rebuild the values from the rows' initial entries.
 */
#include "UnitState.h"

#include "Numbers.h"
#include "ReportRows.h"

#include <stdexcept>

namespace qz5::sim {
namespace {

constexpr std::string_view separatorLine = "--------";
constexpr std::size_t longValueSize = 270;

std::size_t rowOf(std::string_view key)
{
    const auto rows = reportRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (sameWord(rows[i].key, key))
            return i;
    // Returns rows.size() when no key matches; callers compare against values_.size(), which is
    // equal because values_ holds one entry per row.
    return rows.size();
}

std::vector<std::string> factoryValues()
{
    std::vector<std::string> values;
    for (const ReportRow& row : reportRows())
        values.emplace_back(row.initial);
    return values;
}

// "Speed Lock" holds a locked speed for the hold time; "Continuous" is its opposite.
std::string_view oppositeItem(std::string_view key)
{
    if (sameWord(key, "Speed Lock"))
        return "Continuous";
    if (sameWord(key, "Continuous"))
        return "Speed Lock";
    return {};
}

}  // namespace

UnitState::UnitState(std::string serialNumber, int lineRate) : values_(factoryValues())
{
    values_[rowOf("Serial Number")] = std::move(serialNumber);
    if (lineRate > 0)
        set("Baud Rate", std::to_string(lineRate));
    log = {"2006/10/23 14:05:09 Power Up", "2006/10/23 14:05:11 Self Test Passed"};
}

std::string UnitState::line(std::size_t row) const
{
    const ReportRow& item = reportRows()[row];
    const std::string_view separator = item.form == Form::Speed ? ":  " : ": ";
    const std::string value = item.form == Form::Clock ? clock.text() : values_[row];
    return std::string(item.key) + std::string(separator) + value;
}

std::vector<std::string> UnitState::configurationReport(bool longLine) const
{
    std::vector<std::string> lines{std::string(separatorLine)};
    for (std::size_t row = 0; row < values_.size(); ++row)
        lines.push_back(line(row));
    lines.emplace_back(separatorLine);
    // The extra 270 characters go on the Custom Protocol line; the 1 + skips the leading separator
    // line.
    if (longLine)
        lines[1 + rowOf("Custom Protocol")] += std::string(longValueSize, 'A');
    return lines;
}

std::vector<std::string> UnitState::identityReport() const
{
    std::vector<std::string> lines;
    for (const std::string_view key : identityKeys())
        lines.push_back(line(rowOf(key)));
    lines.emplace_back("Copyright (c) 2006 Tavrin");
    return lines;
}

bool UnitState::set(std::string_view key, std::string_view value)
{
    const std::size_t row = rowOf(key);
    if (row == values_.size())
        return false;
    if (reportRows()[row].form == Form::Clock)
        return clock.set(value);
    auto accepted = acceptedValue(reportRows()[row], values_[row], value);
    if (!accepted)
        return false;
    values_[row] = std::move(*accepted);
    if (const std::string_view opposite = oppositeItem(key); !opposite.empty())
        values_[rowOf(opposite)] = values_[row] == "T" ? "F" : "T";
    return true;
}

void UnitState::restoreDefaults()
{
    const std::string serialNumber = value("Serial Number");
    const std::string baudRate = value("Baud Rate");
    // The serial number and baud rate are saved first because factoryValues overwrites every row;
    // the clock is kept outside values_ and is untouched.
    values_ = factoryValues();
    values_[rowOf("Serial Number")] = serialNumber;
    values_[rowOf("Baud Rate")] = baudRate;
}

void UnitState::clearFlash()
{
    restoreDefaults();
    // Runs after restoreDefaults, so the serial number is forced to 0 while the baud rate keeps
    // its value.
    values_[rowOf("Serial Number")] = "0";
    log.clear();
}

const std::string& UnitState::value(std::string_view key) const
{
    const std::size_t row = rowOf(key);
    if (row == values_.size())
        throw std::out_of_range("no report item " + std::string(key));
    return values_[row];
}

}  // namespace qz5::sim
