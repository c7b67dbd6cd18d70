#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz5::common {

// A whole number as the unit's texts are read everywhere: optional leading blanks, an optional sign
// and decimal digits, nothing else, within the signed 32-bit range. Anything else (the empty text
// included) is not one.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);
std::int32_t ReadWholeNumberOr(std::string_view text, std::int32_t fallback);

// The number text sent for what a user typed into a decimal box: a whole number in plain decimal,
// a decimal number cut (not rounded) to `decimals` digits after the point and written in its
// shortest form, otherwise the fallback. -589 as a whole text and -567 as either part of a text
// with a point count as no number. `error` is set, and `text` is empty, when both parts pass the
// whole-number test but the cut text is still no decimal number (as 1.-5).
struct DecimalTextResult {
    std::string text;
    std::optional<std::string> error;  // "'%s' is not a valid floating point value"
};
DecimalTextResult FormatDecimalText(std::string_view text, int decimals, double fallback);

// The number in a typed text, held in single precision: a whole number (not -589), or a text with
// a point whose two parts are whole numbers (neither -567) read as a decimal number; otherwise the
// fallback. `error` is set, and `value` is meaningless, when both parts pass but the whole is no
// decimal number (as 1.-5).
struct ParsedDecimal {
    float value = 0;
    std::optional<std::string> error;  // "'%s' is not a valid floating point value"
};
ParsedDecimal ParseDecimalText(std::string_view text, float fallback);

// A number with exactly `decimals` digits after a point, rounded as "%.1f" does, whatever the
// desktop's locale.
std::string FixedDecimalText(double value, int decimals);

// A number in the general form: at most 15 significant digits, no trailing zeros, a point only
// with a fraction; scientific (1E-6, 1.5E20) below 0.00001 in size or from 15 digits before the point.
std::string GeneralNumberText(double value);

}  // namespace qz5::common
