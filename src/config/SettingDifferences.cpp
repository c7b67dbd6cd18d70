/*
 * Decides which settings of a saved report differ from the unit's and can be sent back.
 * SameSetting compares two raw values through the row's reading rule, Restorable removes rows with
 * no sending control and the baud rate, and DifferingSettings walks the saved pairs applying both
 * together with the caller's reachable filter.
 */
#include "config/SettingDifferences.h"

#include "config/ValueForms.h"

namespace qz5::config {

bool SameSetting(const SettingBinding& binding, std::string_view a, std::string_view b)
{
    switch (binding.form) {
    case ValueForm::Flag: return FlagIsOn(a) == FlagIsOn(b);
    // Compares the addresses of the chosen entries, so two values are alike exactly when they land
    // on the same button; "off" and "xyz" both fall to Radar_Off and compare equal.
    case ValueForm::Choice: return &ChosenButton(binding.choices, a) == &ChosenButton(binding.choices, b);
    case ValueForm::ProtocolIndex: return ProtocolPosition(a) == ProtocolPosition(b);
    case ValueForm::BaudList: return BaudRatePosition(a) == BaudRatePosition(b);
    case ValueForm::TextToComma: return TextBeforeComma(a) == TextBeforeComma(b);
    // Text, ChannelPair and DateTime values are compared byte for byte, so "5.0" and "5.00"
    // differ.
    default: return a == b;
    }
}

bool Restorable(const SettingBinding& binding)
{
    return binding.family != CommandFamily::None && binding.form != ValueForm::BaudList;
}

std::vector<SettingChange> DifferingSettings(const link::ReportPairs& saved, const link::ReportPairs& current,
                                             const std::function<bool(const SettingBinding&)>& reachable)
{
    std::vector<SettingChange> changes;
    for (const auto& [key, savedValue] : saved) {
        // The saved key is lowered only for the lookups; the change keeps the key as the file
        // wrote it, for display.
        const std::string lowerKey = LowerCase(key);
        const SettingBinding* binding = FindBinding(lowerKey);
        const std::string* unitValue = link::ValueOf(current, lowerKey);
        // A key unknown to the table or absent from the unit's report is skipped without a change.
        if (!binding || !unitValue || !Restorable(*binding) || !reachable(*binding))
            continue;
        if (!SameSetting(*binding, savedValue, *unitValue))
            changes.push_back({binding, key, *unitValue, savedValue});
    }
    return changes;
}

}  // namespace qz5::config
