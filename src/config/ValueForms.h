#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/LowerCase.h"
#include "config/SettingBindings.h"

namespace qz5::config {

// The report's keys and words are compared in lower case throughout the configuration rules.
using common::LowerCase;

// On exactly when the lower-cased value is "t" ("T" is on; "f", "1", "true", "t " are off).
bool FlagIsOn(std::string_view value);

// The text before the first comma; the empty text when there is none.
std::string_view TextBeforeComma(std::string_view value);

// The choice whose word equals the lower-cased value, else the group's default (its last choice).
const RadioChoice& ChosenButton(std::span<const RadioChoice> choices, std::string_view value);

// The baud-rate caption that the value selects: its whole number (115200 when it is none) when
// that is a caption, else the last caption.
std::size_t BaudRatePosition(std::string_view value);

// The serial protocol position: the whole number before the first comma, 0 without one.
std::int32_t ProtocolPosition(std::string_view value);

struct ChannelCounts {
    std::int32_t left = 0;
    std::int32_t right = 0;
};
// "Left 12, Right 7": the left count from the sixth character to the first comma, the right count
// from six characters after "Right" (from the sixth character without "Right"); 0 when unreadable.
ChannelCounts ReadChannelPair(std::string_view value);

// year/month/day hour:minute:second, each field 1 when unreadable (the year 2005). A missing
// separator leaves its field empty and the rest for the fields after it.
std::array<std::int32_t, 6> ReadDateTime(std::string_view value);

}  // namespace qz5::config
