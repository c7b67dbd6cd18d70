/*
 * Turns what the user did in a setting's control into the line sent to the unit: the binding's
 * prefix, then a value, then an LF. CommandOnEnter, SwitchLine and DropDownLine choose the value
 * by the binding's command family or value form. CorrectRange checks a ranged or speed box's text
 * against the binding's bounds while that text changes. No state is shared, so each result comes
 * from the binding and the text alone.
 */
#include "config/BoxCommands.h"

#include "common/DecimalText.h"

namespace qz5::config {
namespace {

using common::DecimalTextResult;
using common::FixedDecimalText;
using common::FormatDecimalText;
using common::GeneralNumberText;
using common::ParseDecimalText;
using common::ParsedDecimal;
using common::ReadWholeNumberOr;

constexpr int kEngineeringDecimals = 3;
// An unreadable whole number reads as -1, so with a lower bound of zero or more it is corrected to
// that bound.
constexpr std::int32_t kNotInRange = -1;
constexpr float kNoSpeed = -1.0F;
// The same speed text is read twice: through the fallback it counts as -1 in the lower check and
// as 1000 in the upper one.
constexpr float kSpeedAboveRange = 1000.0F;

std::string Line(const SettingBinding& binding, std::string_view value)
{
    return std::string(binding.prefix) + std::string(value) + "\n";
}

std::string OneDecimalText(float value)
{
    return FixedDecimalText(static_cast<double>(value), 1);
}

BoxCommand DecimalCommand(const SettingBinding& binding, std::string_view boxText)
{
    const DecimalTextResult number = FormatDecimalText(boxText, kEngineeringDecimals, 0);
    if (number.error)
        return {std::nullopt, number.error, std::nullopt};
    return {Line(binding, number.text), std::nullopt, std::nullopt};
}

BoxCommand WholeCommand(const SettingBinding& binding, std::string_view boxText)
{
    // Text that reads as no whole number sends 0, and the box is set to show 0, the value that was
    // sent.
    const std::string number = std::to_string(ReadWholeNumberOr(boxText, 0));
    return {Line(binding, number), std::nullopt, number};
}

BoxCommand ParsedCommand(const SettingBinding& binding, std::string_view boxText, float fallback,
                         std::string (*write)(float))
{
    const ParsedDecimal number = ParseDecimalText(boxText, fallback);
    if (number.error)
        return {std::nullopt, number.error, std::nullopt};
    return {Line(binding, write(number.value)), std::nullopt, std::nullopt};
}

std::string CosineText(float value)
{
    return GeneralNumberText(static_cast<double>(value));
}

BoxCommand RangedCommand(const SettingBinding& binding, std::string_view boxText)
{
    // The range is not enforced here; CorrectRange applies it while the text changes.
    const auto fallback = static_cast<std::int32_t>(binding.range.fallback);
    return {Line(binding, std::to_string(ReadWholeNumberOr(boxText, fallback))), std::nullopt, std::nullopt};
}

RangeCorrection CorrectWholeRange(const BoxRange& range, std::string_view boxText)
{
    const std::int32_t number = ReadWholeNumberOr(boxText, kNotInRange);
    if (number < range.low)
        return {std::to_string(range.low), true, std::nullopt};
    if (number > range.high)
        return {std::to_string(range.high), false, std::nullopt};
    return {};
}

// A speed being typed is left alone while it is empty or ends in its first point ("55.").
RangeCorrection CorrectSpeedRange(const BoxRange& range, std::string_view boxText)
{
    const std::size_t point = boxText.find('.');
    if (boxText.empty() || (point != std::string_view::npos && point + 1 == boxText.size()))
        return {};
    const ParsedDecimal low = ParseDecimalText(boxText, kNoSpeed);
    // Only the first reading's error is reported, since both readings parse the same text.
    if (low.error)
        return {std::nullopt, false, low.error};
    if (low.value < static_cast<float>(range.low))
        return {std::to_string(range.low), true, std::nullopt};
    if (ParseDecimalText(boxText, kSpeedAboveRange).value > static_cast<float>(range.high))
        return {std::to_string(range.high), false, std::nullopt};
    return {};
}

}  // namespace

BoxCommand CommandOnEnter(const SettingBinding& binding, std::string_view boxText)
{
    switch (binding.family) {
    case CommandFamily::DecimalBox: return DecimalCommand(binding, boxText);
    case CommandFamily::WholeBox: return WholeCommand(binding, boxText);
    // Cosine boxes fall back to 0 and write the value in general notation.
    case CommandFamily::CosineBox: return ParsedCommand(binding, boxText, 0, CosineText);
    case CommandFamily::SpeedBox:
        return ParsedCommand(binding, boxText, static_cast<float>(binding.range.fallback), OneDecimalText);
    case CommandFamily::RangedBox: return RangedCommand(binding, boxText);
    case CommandFamily::TextBox: return {Line(binding, boxText), std::nullopt, std::nullopt};
    // Families without an Enter command get an empty result: no line and no message, so nothing is
    // sent.
    default: return {};
    }
}

std::string SwitchLine(const SettingBinding& binding, bool on)
{
    if (binding.family == CommandFamily::DigitSwitch)
        return Line(binding, on ? "1" : "0");
    // Every family other than DigitSwitch is written as T or F.
    return Line(binding, on ? "T" : "F");
}

std::string DropDownLine(const SettingBinding& binding, int position, std::string_view caption)
{
    if (binding.form == ValueForm::BaudList)
        return Line(binding, std::to_string(ReadWholeNumberOr(caption, 1)));
    return Line(binding, std::to_string(position));
}

RangeCorrection CorrectRange(const SettingBinding& binding, std::string_view boxText)
{
    switch (binding.family) {
    case CommandFamily::RangedBox: return CorrectWholeRange(binding.range, boxText);
    case CommandFamily::SpeedBox: return CorrectSpeedRange(binding.range, boxText);
    default: return {};
    }
}

}  // namespace qz5::config
