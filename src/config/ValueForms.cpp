/*
 * Turns the raw text of a report value into what a row's controls show, each reader falling back
 * to a fixed value rather than failing. The whole-number readers go through ReadWholeNumberOr with
 * their own fallbacks; TakeField and From split and slice the text without ever indexing past its
 * end. SameSetting and the controls rely on these same readers, so a change here changes both what
 * is shown and what counts as a difference.
 */
#include "config/ValueForms.h"

#include <algorithm>

#include "common/DecimalText.h"

namespace qz5::config {
namespace {

using common::ReadWholeNumberOr;

// 115200 is also the last caption, so an unreadable rate and an unlisted rate end at the same
// position.
constexpr std::int32_t kUnknownBaudRate = 115200;
constexpr std::int32_t kNoYear = 2005;
constexpr std::int32_t kNoDateField = 1;
constexpr std::size_t kChannelTextStart = 5;  // after "Left "
constexpr std::size_t kRightWordLength = 6;   // "Right" and the blank after it

// The text before `separator`, removed from `rest` with the separator; the empty text, and nothing
// removed, when `rest` holds no separator.
std::string_view TakeField(std::string_view& rest, char separator)
{
    // With no separator the rest is left whole for the later fields: for "2020/05", the year reads
    // 2020, the month and day find no '/' or ' ' and become 1, and the seconds read "05" as 5.
    const std::size_t end = rest.find(separator);
    if (end == std::string_view::npos)
        return {};
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return field;
}

std::string_view From(std::string_view text, std::size_t start)
{
    // Guards the slice, since substr throws for a start past the end; a start equal to the size
    // gives the empty text either way.
    return start < text.size() ? text.substr(start) : std::string_view{};
}

}  // namespace

bool FlagIsOn(std::string_view value)
{
    return LowerCase(value) == "t";
}

std::string_view TextBeforeComma(std::string_view value)
{
    const std::size_t comma = value.find(',');
    return comma == std::string_view::npos ? std::string_view{} : value.substr(0, comma);
}

const RadioChoice& ChosenButton(std::span<const RadioChoice> choices, std::string_view value)
{
    // choices.back() is reached when nothing matches, so the span must not be empty; an entry with
    // the empty word is never matched directly, only reached as the default.
    const std::string word = LowerCase(value);
    const auto chosen = std::ranges::find_if(
        choices, [&](const RadioChoice& choice) { return !choice.word.empty() && choice.word == word; });
    return chosen == choices.end() ? choices.back() : *chosen;
}

std::size_t BaudRatePosition(std::string_view value)
{
    const std::string rate = std::to_string(ReadWholeNumberOr(value, kUnknownBaudRate));
    const auto captions = BaudRateCaptions();
    const auto found = std::ranges::find(captions, rate);
    // "9600" gives position 3; "300" or an unreadable value gives 7, the position of "115200".
    return static_cast<std::size_t>((found == captions.end() ? captions.end() - 1 : found) - captions.begin());
}

std::int32_t ProtocolPosition(std::string_view value)
{
    return ReadWholeNumberOr(TextBeforeComma(value), 0);
}

ChannelCounts ReadChannelPair(std::string_view value)
{
    const std::size_t comma = value.find(',');
    // "Left 12, Right 7" has its comma at 7, so the left text is the two characters from position
    // 5, "12"; no comma, or one before position 5, gives 0.
    const std::string_view left = comma == std::string_view::npos || comma < kChannelTextStart
                                      ? std::string_view{}
                                      : value.substr(kChannelTextStart, comma - kChannelTextStart);
    // In the same example "Right" sits at 9, so the right count is read from 15, "7".
    const std::size_t right = value.find("Right");
    const std::string_view rightText = right == std::string_view::npos
                                           ? From(value, kChannelTextStart)
                                           : From(value, right + kRightWordLength);
    return {ReadWholeNumberOr(left, 0), ReadWholeNumberOr(rightText, 0)};
}

std::array<std::int32_t, 6> ReadDateTime(std::string_view value)
{
    std::string_view rest = value;
    const std::int32_t year = ReadWholeNumberOr(TakeField(rest, '/'), kNoYear);
    const std::int32_t month = ReadWholeNumberOr(TakeField(rest, '/'), kNoDateField);
    const std::int32_t day = ReadWholeNumberOr(TakeField(rest, ' '), kNoDateField);
    const std::int32_t hour = ReadWholeNumberOr(TakeField(rest, ':'), kNoDateField);
    const std::int32_t minute = ReadWholeNumberOr(TakeField(rest, ':'), kNoDateField);
    return {year, month, day, hour, minute, ReadWholeNumberOr(rest, kNoDateField)};
}

}  // namespace qz5::config
