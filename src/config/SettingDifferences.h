#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/SettingBindings.h"
#include "link/ReplyParser.h"

namespace qz5::config {

// Two report values of a row are the same setting when the row's controls would show them alike:
// "KPH" and "kph" select one button, "42,7" and "42,9" leave one noise ceiling.
bool SameSetting(const SettingBinding& binding, std::string_view a, std::string_view b);

// Whether a setting can be given back to the unit through its control: a control that sends, and
// not the line rate, which would cut the link the rest travels on.
bool Restorable(const SettingBinding& binding);

struct SettingChange {
    const SettingBinding* binding;
    std::string key;          // as the saved report wrote it
    std::string unitValue;    // the unit's value now
    std::string savedValue;   // the value to give back
};

// The restorable settings of `saved` that differ from `current`, in the saved report's order,
// among those `reachable` allows (a control the user's access level shows).
std::vector<SettingChange> DifferingSettings(const link::ReportPairs& saved, const link::ReportPairs& current,
                                             const std::function<bool(const SettingBinding&)>& reachable);

}  // namespace qz5::config
