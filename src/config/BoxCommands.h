#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/SettingBindings.h"

namespace qz5::config {

// What Enter in a box of a command family does: the line to send, or the message that stops it,
// and the text the box shows afterwards when the family writes it back.
struct BoxCommand {
    std::optional<std::string> line;
    std::optional<std::string> error;
    std::optional<std::string> boxText;
};
BoxCommand CommandOnEnter(const SettingBinding& binding, std::string_view boxText);

// The line of a check box of the Switch or DigitSwitch family for its new state.
std::string SwitchLine(const SettingBinding& binding, bool on);

// The line of a drop-down list for a position the user chose; the baud-rate list sends its
// caption read as a whole number (1 when it is none).
std::string DropDownLine(const SettingBinding& binding, int position, std::string_view caption);

// What the change handler of a RangedBox or SpeedBox does with the text it now holds: nothing,
// a corrected text (selected when it is the lower bound), or the message that stops it.
struct RangeCorrection {
    std::optional<std::string> text;
    bool selectAll = false;
    std::optional<std::string> error;
};
RangeCorrection CorrectRange(const SettingBinding& binding, std::string_view boxText);

}  // namespace qz5::config
