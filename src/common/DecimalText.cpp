/*
 * Reads and writes the decimal texts the unit exchanges, using std::from_chars and std::to_chars
 * so that the process locale never enters. ReadWholeNumber is the base test: SplitSign strips
 * leading blanks and one sign, then the digits are checked and summed against the 32-bit limit.
 * FormatDecimalText and ParseDecimalText both drop everything from a carriage return on, then
 * branch on a point. Without a point, the whole-number reader decides. With a point, each side
 * must first pass IsDecimalPart before ReadDecimalNumber rebuilds the number and reads it.
 * GeneralNumberText goes the other way: it rounds to 15 significant digits through
 * SignificantDigits, then writes them with FixedText or ScientificText.
 */
#include "common/DecimalText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <limits>

namespace qz5::common {
namespace {

// A whole text equal to -589, or a part equal to -567 on either side of the point, counts as no number.
constexpr std::int32_t kNoWholeNumber = -589;
constexpr std::int32_t kNoDecimalPart = -567;

struct SignedDigits {
    bool negative;
    std::string_view digits;  // what follows the blanks and the sign, not yet checked
};

// Only spaces count as blanks, so a tab stays in the text and fails the digit test later. At most
// one sign is taken, so '--5' leaves '-5', which then fails IsDigits.
SignedDigits SplitSign(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    return {negative, text};
}

std::string NotAFloatMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// The empty text passes, so callers test emptiness themselves: ReadWholeNumber refuses an empty
// rest, and ReadDecimalNumber refuses an empty whole part but not an empty fraction.
bool IsDigits(std::string_view text)
{
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Gives the shortest fixed text that reads back as the same double: 12.34 gives '12.34'. Negative
// zero compares equal to 0.0, so it is replaced by positive zero before writing.
std::string ShortestDecimalText(double value)
{
    if (value == 0.0) {
        value = 0.0;  // never "-0"
    }
    // Plain notation, never an exponent (1000000000, not 1e+09); to_chars ignores the process locale.
    std::array<char, 400> text{};
    // 400 chars cover the longest fixed text of a double: 309 whole digits for the largest, about
    // 326 chars for the smallest subnormal.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), written.ptr);
}

// Sixteen chars hold the longest int32 text, '-2147483648', which has eleven.
std::string WholeNumberText(std::int32_t value)
{
    std::array<char, 16> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
}

// `text` holds a point. Blanks, an optional sign, digits, the point and digits (none when no decimals
// are kept).
std::optional<double> ReadDecimalNumber(std::string_view text)
{
    const auto [negative, unsignedText] = SplitSign(text);
    const std::size_t point = unsignedText.find('.');
    const std::string_view whole = unsignedText.substr(0, point);
    const std::string_view fraction = unsignedText.substr(point + 1);
    // The whole part needs a digit, but the fraction may be empty, so a kept '5.' reads as 5 when
    // no decimals are kept. A blank or sign after the point fails IsDigits, which is how '1.-5'
    // ends as nullopt.
    if (whole.empty() || !IsDigits(whole) || !IsDigits(fraction)) {
        return std::nullopt;
    }
    // from_chars takes a leading minus but neither blanks nor a plus, so the number is rebuilt
    // from the checked parts with only a minus in front.
    const std::string plain = (negative ? "-" : "") + std::string(whole) + "." + std::string(fraction);
    double value = 0.0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

// A side passes when it reads as a 32-bit whole number other than -567. An empty side fails, so
// '1.' and '.5' both give the fallback, and a fraction past the 32-bit range, as in
// '1.12345678901', fails too.
bool IsDecimalPart(std::string_view part)
{
    const std::optional<std::int32_t> number = ReadWholeNumber(part);
    return number && *number != kNoDecimalPart;
}

DecimalTextResult FormatWithPoint(std::string_view text, std::size_t point, int decimals, std::string fallback)
{
    // Both sides are tested whole, before the cut, so a fraction too long for 32 bits gives the
    // fallback even when `decimals` would drop most of it. A second point fails here too: '1.2.3'
    // has the side '2.3'.
    if (!IsDecimalPart(text.substr(0, point)) || !IsDecimalPart(text.substr(point + 1))) {
        return {std::move(fallback), std::nullopt};
    }
    // Digits beyond `decimals` are cut off, not rounded into the last kept one.
    const std::string_view kept = text.substr(0, point + 1 + static_cast<std::size_t>(decimals));
    // Example: '12.3456' with 2 decimals keeps 2+1+2 = 5 chars, '12.34', and returns '12.34'.
    // '1.50' with 2 decimals keeps all four chars and returns '1.5'.
    if (const std::optional<double> number = ReadDecimalNumber(kept)) {
        return {ShortestDecimalText(*number), std::nullopt};
    }
    // Reached when both sides pass the whole-number test but a blank or sign follows the point, as
    // in '1.-5'. The message quotes the cut text.
    return {"", NotAFloatMessage(kept)};
}

// The significant digits of a non-zero value rounded to 15 of them, without trailing zeros, and
// the power of ten of the first digit.
std::pair<std::string, int> SignificantDigits(double magnitude)
{
    // Fourteen digits after the first make 15 significant ones. The rounding can carry into the
    // power: 999999999999999.9 comes out as 1.00000000000000e+15.
    constexpr int kDigitsAfterTheFirst = 14;
    std::array<char, 40> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific,
                      kDigitsAfterTheFirst);
    const std::string_view mantissaAndPower(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
    const std::size_t exponent = mantissaAndPower.find('e');
    // The text is one digit, a point, 14 digits, then 'e' and the power. For 1234.5 it is
    // '1.23450000000000e+03', whose digits are '123450000000000' and whose power is 3.
    std::string digits =
        std::string(mantissaAndPower.substr(0, 1)) + std::string(mantissaAndPower.substr(2, exponent - 2));
    // The first digit of a non-zero magnitude is never 0, so a non-zero digit is always found;
    // '123450000000000' becomes '12345'.
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string_view power = mantissaAndPower.substr(exponent + 1);
    // from_chars for an int accepts a minus but not a plus, so '+03' loses its plus first.
    if (power.starts_with('+'))
        power.remove_prefix(1);
    int value = 0;
    std::from_chars(power.data(), power.data() + power.size(), value);
    return {digits, value};
}

// '12' at power -4 gives '0.' + 3 zeros + '12' = '0.00012'. '12345' at power 3 puts 4 digits
// before the point, '1234.5'. '12' at power 5 is padded to '120000'.
std::string FixedText(const std::string& digits, int power)
{
    if (power < 0)
        return "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digits;
    const std::size_t wholeDigits = static_cast<std::size_t>(power) + 1;
    if (digits.size() <= wholeDigits)
        return digits + std::string(wholeDigits - digits.size(), '0');
    return digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
}

// '15' at power 20 gives '1.5E20'; a single digit gets no point, so '1' at power -6 gives '1E-6'.
std::string ScientificText(const std::string& digits, int power)
{
    const std::string mantissa = digits.size() == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
    return mantissa + "E" + std::to_string(power);
}

}  // namespace

std::optional<std::int32_t> ReadWholeNumber(std::string_view text)
{
    const auto [negative, digits] = SplitSign(text);
    if (digits.empty() || !IsDigits(digits)) {
        return std::nullopt;
    }
    // For a minus the limit is 2147483648, one above the positive limit, so '-2147483648' is read
    // but '2147483648' is not. Checking after each digit keeps the 64-bit sum from overflowing
    // however many digits follow, and leading zeros add nothing ('007' is 7).
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    for (const char digit : digits) {
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ReadWholeNumberOr(std::string_view text, std::int32_t fallback)
{
    return ReadWholeNumber(text).value_or(fallback);
}

DecimalTextResult FormatDecimalText(std::string_view text, int decimals, double fallback)
{
    // The fallback is formatted up front so that each branch can hand it back as text.
    std::string fallbackText = ShortestDecimalText(fallback);
    // '12\r' reads as '12'; with no carriage return, find gives npos and substr keeps the whole
    // text.
    text = text.substr(0, text.find('\r'));
    if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
        return FormatWithPoint(text, point, decimals, std::move(fallbackText));
    }
    const std::optional<std::int32_t> number = ReadWholeNumber(text);
    // A whole number goes back in plain decimal, without blanks, a plus or leading zeros: ' +007'
    // gives '7'.
    if (number && *number != kNoWholeNumber) {
        return {WholeNumberText(*number), std::nullopt};
    }
    return {std::move(fallbackText), std::nullopt};
}

}  // namespace qz5::common

namespace qz5::common {

// Unlike FormatDecimalText, no digits are cut: '12.3456' is read whole and then narrowed to single
// precision.
ParsedDecimal ParseDecimalText(std::string_view text, float fallback)
{
    text = text.substr(0, text.find('\r'));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        const std::optional<std::int32_t> number = ReadWholeNumber(text);
        return {number && *number != kNoWholeNumber ? static_cast<float>(*number) : fallback, std::nullopt};
    }
    if (!IsDecimalPart(text.substr(0, point)) || !IsDecimalPart(text.substr(point + 1)))
        return {fallback, std::nullopt};
    if (const std::optional<double> number = ReadDecimalNumber(text))
        return {static_cast<float>(*number), std::nullopt};
    // In the '1.-5' case the fallback goes back together with the message.
    return {fallback, NotAFloatMessage(text)};
}

// to_chars with a precision rounds to that many digits after the point and ignores the locale:
// 3.14159 with 2 gives '3.14'.
std::string FixedDecimalText(double value, int decimals)
{
    std::array<char, 400> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return std::string(text.data(), written.ptr);
}

std::string GeneralNumberText(double value)
{
    constexpr double kSmallest = 0.00001;
    constexpr int kMostWholeDigits = 15;
    // SignificantDigits needs a non-zero value. Negative zero also equals 0.0 here and gives '0'.
    if (value == 0.0)
        return "0";
    const auto [digits, power] = SignificantDigits(std::fabs(value));
    // 0.000001 gives '1E-6' and 1e15 gives '1E15', while 123456789012345 (power 14) stays fixed.
    // The digits come from the magnitude, and a minus is written in front separately.
    const bool scientific = std::fabs(value) < kSmallest || power >= kMostWholeDigits;
    return (value < 0 ? "-" : "") + (scientific ? ScientificText(digits, power) : FixedText(digits, power));
}

}  // namespace qz5::common
