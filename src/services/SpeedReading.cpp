#include "services/SpeedReading.h"

#include <array>
#include <charconv>
#include <system_error>

namespace qz5::services {

namespace {

constexpr std::array<std::string_view, 4> kSpeedUnits{"MPH", "KPH", "MPS", "FPS"};
// More whole digits than any speed of a vehicle has, in any unit: such a line is noise, and a value
// that large would squash every real reading flat against the axis.
constexpr std::size_t kMostWholeDigits = 6;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Moves `at` past the digits there; false when there are none.
bool SkipDigits(std::string_view text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at > start;
}

bool IsSpeedUnitOrNothing(std::string_view rest)
{
    if (rest.empty())
        return true;
    if (rest.front() != ' ')
        return false;
    rest.remove_prefix(1);
    for (std::string_view unit : kSpeedUnits)
        if (rest == unit)
            return true;
    return false;
}

}  // namespace

std::optional<double> SpeedReading(std::string_view line)
{
    const bool negative = !line.empty() && line.front() == '-';
    const std::size_t start = !line.empty() && (line.front() == '+' || negative) ? 1 : 0;
    std::size_t end = start;
    if (!SkipDigits(line, end) || end - start > kMostWholeDigits)
        return std::nullopt;
    if (end < line.size() && line[end] == '.') {
        ++end;
        if (!SkipDigits(line, end))
            return std::nullopt;
    }
    if (!IsSpeedUnitOrNothing(line.substr(end)))
        return std::nullopt;
    double value = 0;
    if (std::from_chars(line.data() + start, line.data() + end, value).ec != std::errc())
        return std::nullopt;  // so many decimals that the value underflows
    return negative ? -value : value;
}

}  // namespace qz5::services
