/*
 * Pins down two readers of the unit's number text. ReadWholeNumber accepts leading blanks, one
 * sign and digits within the 32-bit signed range and nothing else, and ReadWholeNumberOr falls
 * back to a given value when that fails. FormatDecimalText reads a number, cuts its fraction to a
 * given count of digits and writes it in its shortest form. It returns either text or an error:
 * text that is no number gives the fallback written shortest, and a sign or blank straight after
 * the point gives an error quoting the start of the input.
 */
#include "config/DecimalText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz5::config {
namespace {

TEST(ReadWholeNumber, AcceptsBlanksSignAndDigitsWithinThirtyTwoBits)
{
    struct Case {
        std::string text;
        std::optional<std::int32_t> number;
    };
    // Range is checked on the value, not the digit count: 21 digits giving 12 pass, while
    // 2147483648 fails by one. A trailing blank or any other character after the digits refuses
    // the whole text.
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
        // The quotes make leading and trailing blanks visible in a failure.
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(ReadWholeNumber(c.text), c.number);
    }
}

TEST(ReadWholeNumber, FallsBackOnlyWhenNoNumber)
{
    // A readable number wins over the fallback; only empty or unreadable text gives it.
    EXPECT_EQ(ReadWholeNumberOr("17", 8), 17);
    EXPECT_EQ(ReadWholeNumberOr("", 8), 8);
    EXPECT_EQ(ReadWholeNumberOr("x", -1), -1);
}

struct FormatCase {
    std::string text;
    std::string sent;
};

void ExpectFormats(const std::vector<FormatCase>& cases, double fallback)
{
    for (const FormatCase& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Each case keeps three decimals and must succeed with no error.
        const DecimalTextResult result = FormatDecimalText(c.text, 3, fallback);
        EXPECT_EQ(result.text, c.sent);
        EXPECT_EQ(result.error, std::nullopt);
    }
}

TEST(FormatDecimalText, WritesWholeNumbersInPlainDecimal)
{
    // Leading zeros and a plus sign are dropped and -0 becomes 0. Reading stops at a CR, so
    // anything after it is ignored, unlike a trailing blank, which gives the default in the next
    // test.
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

TEST(FormatDecimalText, CutsDecimalNumbersAndWritesThemShortest)
{
    // Digits past the third are cut, not rounded: 1.9999 gives 1.999, and 2.0009 gives 2.000,
    // which loses its zeros and point to become 2. -0.000 becomes 0, and 2147483647.999 keeps
    // every digit because its whole part still fits in 32 bits.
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

TEST(FormatDecimalText, GivesTheDefaultForNoNumber)
{
    // A point needs digits on both sides, the text may hold one point only, and exponents, commas,
    // blanks around the point and a leading CR all give the default. A whole part one past the
    // 32-bit range fails even with a fraction, and 1.0000000000 with ten decimals is read while
    // 1.99999999999 with eleven is not.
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

TEST(FormatDecimalText, WritesTheDefaultShortest)
{
    struct Case {
        double fallback;
        std::string sent;
    };
    // The default is written shortest as well: -0.0 as 0 and 1e9 in plain digits, not in exponent
    // form.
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

TEST(FormatDecimalText, FailsOnASignOrBlankRightAfterThePoint)
{
    struct Case {
        std::string text;
        std::string error;
    };
    // The error quotes at most five characters of the text and no CR: '1.-5678' is quoted as
    // '1.-56', '1.    5' as '1.   ', and '-2.-7\r' loses its CR.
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
        // On an error no text is given, not even the fallback.
        EXPECT_EQ(result.text, "");
    }
}

TEST(FormatDecimalText, KeepsAsManyDecimalsAsAsked)
{
    // Zero decimals drops the point altogether, and five keeps all five digits of 1.23456.
    EXPECT_EQ(FormatDecimalText("1.23456", 1, 0.0).text, "1.2");
    EXPECT_EQ(FormatDecimalText("1.23456", 5, 0.0).text, "1.23456");
    EXPECT_EQ(FormatDecimalText("1.23456", 0, 0.0).text, "1");
}

}  // namespace
}  // namespace qz5::config
