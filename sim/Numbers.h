#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qz5::sim {

// How the unit reads the numbers and words of a command.
std::string_view trimmed(std::string_view text);
std::optional<long> wholeNumber(std::string_view text);   // optional sign, digits, nothing else
std::optional<double> decimalNumber(std::string_view text);  // whole or with a point
bool sameWord(std::string_view a, std::string_view b);  // equal but for letter case

// How the unit writes a number: `decimals` digits after a point, whatever the locale.
std::string decimalText(double value, int decimals);

}  // namespace qz5::sim
