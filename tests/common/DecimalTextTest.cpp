/*
 * Runs table-driven checks on the decimal text helpers. ReadWholeNumber is checked with its
 * fallback form ReadWholeNumberOr. FormatDecimalText cuts to a given count of decimals and writes
 * the shortest text, or returns an error for a malformed point. GeneralNumberText writes a double
 * with fifteen digits, and ParseDecimalText gives a single-precision value with a default. Each
 * case runs under SCOPED_TRACE, so a failure names the text that caused it. Together the tables
 * fix which inputs give a number, which give the default and which give an error.
 */
#include "common/DecimalText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz5::common {
namespace {

// Leading blanks and one sign are accepted, and leading zeros do not count toward the size
// ("000000000000000000012" is 12). Both 32-bit limits are accepted and one past either limit is
// refused. A trailing blank, a second sign, a blank after the sign, a point, "0x" or "$" each give
// nullopt.
TEST(ReadWholeNumber, AcceptsBlanksSignAndDigitsWithinThirtyTwoBits)
{
    struct Case {
        std::string text;
        std::optional<std::int32_t> number;
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {"007", 7},
        {"   42", 42},
        {"+7", 7},
        {"-12", -12},
        {" -0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000000000000012", 12},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"12 ", std::nullopt},
        {"1a", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(ReadWholeNumber(c.text), c.number);
    }
}

// The fallback is used only when no number is read, so "17" wins over 8 while "" and "x" give the
// fallback.
TEST(ReadWholeNumber, FallsBackOnlyWhenNoNumber)
{
    EXPECT_EQ(ReadWholeNumberOr("17", 8), 17);
    EXPECT_EQ(ReadWholeNumberOr("", 8), 8);
    EXPECT_EQ(ReadWholeNumberOr("x", -1), -1);
}

struct FormatCase {
    std::string text;
    std::string sent;
};

// Each text is formatted with three decimals and the given fallback, and must give the expected
// text with no error.
void ExpectFormats(const std::vector<FormatCase>& cases, double fallback)
{
    for (const FormatCase& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        const DecimalTextResult result = FormatDecimalText(c.text, 3, fallback);
        EXPECT_EQ(result.text, c.sent);
        EXPECT_EQ(result.error, std::nullopt);
    }
}

// A carriage return ends the number and anything after it is ignored, so "25\r" and "25\rjunk"
// both send "25".
TEST(FormatDecimalText, WritesWholeNumbersInPlainDecimal)
{
    ExpectFormats({
                      {"1234", "1234"},
                      {"007", "7"},
                      {"  +42", "42"},
                      {"-12", "-12"},
                      {"-0", "0"},
                      {"2147483647", "2147483647"},
                      {"-2147483648", "-2147483648"},
                      {"25\r", "25"},
                      {"25\rjunk", "25"},
                  },
                  0.0);
}

// Extra decimals are cut, not rounded: "1.9999" gives "1.999". "2.0009" cuts to 2.000, and then
// the trailing zeros and point are dropped to give "2".
TEST(FormatDecimalText, CutsDecimalNumbersAndWritesThemShortest)
{
    ExpectFormats({
                      {"1.23456", "1.234"},
                      {"1.9999", "1.999"},
                      {"2.0009", "2"},
                      {"12.500", "12.5"},
                      {"007.25", "7.25"},
                      {"0.100", "0.1"},
                      {"-0.5", "-0.5"},
                      {"-0.000", "0"},
                      {"+3.25", "3.25"},
                      {"  12.5", "12.5"},
                      {"12.5\r\n", "12.5"},
                      {"1000000000.5", "1000000000.5"},
                      {"2147483647.999", "2147483647.999"},
                      {"1.0000000000", "1"},
                  },
                  0.0);
}

// With fallback 0.0 each of these texts writes "0". This includes a number past 32 bits, more than
// the digits the helper keeps ("1.99999999999"), exponent or comma forms, a blank near the point
// and a leading carriage return.
TEST(FormatDecimalText, GivesTheDefaultForNoNumber)
{
    ExpectFormats({
                      {"abc", "0"},
                      {"", "0"},
                      {"-589", "0"},
                      {" -0589", "0"},
                      {".5", "0"},
                      {"5.", "0"},
                      {".", "0"},
                      {"-567.5", "0"},
                      {"5.-567", "0"},
                      {"-0567.5", "0"},
                      {"1.5.5", "0"},
                      {"12 .5", "0"},
                      {"1.5 ", "0"},
                      {"2147483648", "0"},
                      {"2147483648.5", "0"},
                      {"1.99999999999", "0"},
                      {"1e3", "0"},
                      {"1,5", "0"},
                      {"\r12", "0"},
                  },
                  0.0);
}

// The fallback is written in its shortest plain form too: 200.0 gives "200", -0.0 loses its sign,
// and 1e9 gives plain digits with no exponent.
TEST(FormatDecimalText, WritesTheDefaultShortest)
{
    struct Case {
        double fallback;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {200.0, "200"},
        {5.5, "5.5"},
        {0.1, "0.1"},
        {-1.0, "-1"},
        {-0.0, "0"},
        {1e9, "1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(FormatDecimalText("x", 3, c.fallback).text, c.sent);
    }
}

// On error the text is empty and the message quotes the input as cut to three decimals after the
// point. "1.-5678" is quoted as "1.-56" and "1.    5" as "1.   ". A carriage return ends the
// quoted text.
TEST(FormatDecimalText, FailsOnASignOrBlankRightAfterThePoint)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"1.-5", "'1.-5' is not a valid floating point value"},
        {"1.+5", "'1.+5' is not a valid floating point value"},
        {"1. 5", "'1. 5' is not a valid floating point value"},
        {"1.-5678", "'1.-56' is not a valid floating point value"},
        {"1.    5", "'1.   ' is not a valid floating point value"},
        {"-2.-7\r", "'-2.-7' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DecimalTextResult result = FormatDecimalText(c.text, 3, 0.0);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.text, "");
    }
}

// The decimal count decides the cut: 1 gives "1.2", 5 keeps all of "1.23456", and 0 drops the
// point.
TEST(FormatDecimalText, KeepsAsManyDecimalsAsAsked)
{
    EXPECT_EQ(FormatDecimalText("1.23456", 1, 0.0).text, "1.2");
    EXPECT_EQ(FormatDecimalText("1.23456", 5, 0.0).text, "1.23456");
    EXPECT_EQ(FormatDecimalText("1.23456", 0, 0.0).text, "1");
}

// 0.9F widened to double shows its single-precision error in fifteen digits. E notation with a
// bare exponent is used below 1e-5 and from 1e15 up, so 0.00001 is plain but 0.000001 is "1E-6".
TEST(GeneralNumberText, FifteenDigitsWithoutTrailingZerosFixedUnlessTinyOrHuge)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},          {1, "1"},          {0.5, "0.5"},       {-2.25, "-2.25"},
        {100, "100"},      {0.00001, "0.00001"}, {0.000001, "1E-6"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},    {1.5e20, "1.5E20"}, {static_cast<double>(0.9F), "0.899999976158142"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GeneralNumberText(value), text) << value;
}

// 200 is the default for any text with no number, and a carriage return ends the text ("12.5\r9"
// reads 12.5). The floats are compared exactly because both sides are the same single-precision
// conversion.
TEST(ParseDecimalText, ReadsWholeOrPointedTextsInSinglePrecision)
{
    struct Case {
        std::string text;
        float value;
    };
    const std::vector<Case> cases = {
        {"55.5", 55.5F}, {"7", 7.0F},     {"", 200.0F},     {"-589", 200.0F}, {"-567.5", 200.0F},
        {"1.-567", 200.0F}, {".5", 200.0F}, {"5.", 200.0F}, {" -3.5", -3.5F}, {"12.5\r9", 12.5F},
        {"1.5 ", 200.0F}, {"abc", 200.0F}, {"0.9", 0.9F},
    };
    for (const Case& c : cases) {
        const ParsedDecimal parsed = ParseDecimalText(c.text, 200.0F);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_FALSE(parsed.error) << c.text;
    }
    // A blank right after the point is an error even with a default of 0.
    EXPECT_EQ(ParseDecimalText("1. 5", 0).error, "'1. 5' is not a valid floating point value");
}

}  // namespace
}  // namespace qz5::common
