#include "config/SettingDifferences.h"

#include "config/ReplyParser.h"
#include "config/ValueForms.h"

namespace qz5::config {

namespace {

class PairCollector : public ReplySink {
public:
    void KeyValue(const std::string& key, const std::string& value) override { pairs.emplace_back(key, value); }
    void CopyrightLine(const std::string&) override {}
    void UnrecognisedLine(const std::string&) override {}

    ReportPairs pairs;
};

}  // namespace

ReportPairs PairsOfAnswer(std::string_view answer)
{
    std::string buffer(answer);
    buffer.push_back('\0');
    PairCollector collector;
    ParseReply(buffer.data(), answer.size(), collector);
    return std::move(collector.pairs);
}

const std::string* ValueOf(const ReportPairs& pairs, std::string_view lowerCaseKey)
{
    for (const auto& [key, value] : pairs)
        if (LowerCase(key) == lowerCaseKey)
            return &value;
    return nullptr;
}

bool SameSetting(const SettingBinding& binding, std::string_view a, std::string_view b)
{
    switch (binding.form) {
    case ValueForm::Flag: return FlagIsOn(a) == FlagIsOn(b);
    case ValueForm::Choice: return &ChosenButton(binding.choices, a) == &ChosenButton(binding.choices, b);
    case ValueForm::ProtocolIndex: return ProtocolPosition(a) == ProtocolPosition(b);
    case ValueForm::BaudList: return BaudRatePosition(a) == BaudRatePosition(b);
    case ValueForm::TextToComma: return TextBeforeComma(a) == TextBeforeComma(b);
    default: return a == b;
    }
}

bool Restorable(const SettingBinding& binding)
{
    return binding.family != CommandFamily::None && binding.form != ValueForm::BaudList;
}

std::vector<SettingChange> DifferingSettings(const ReportPairs& saved, const ReportPairs& current,
                                             const std::function<bool(const SettingBinding&)>& reachable)
{
    std::vector<SettingChange> changes;
    for (const auto& [key, savedValue] : saved) {
        const std::string lowerKey = LowerCase(key);
        const SettingBinding* binding = FindBinding(lowerKey);
        const std::string* unitValue = ValueOf(current, lowerKey);
        if (!binding || !unitValue || !Restorable(*binding) || !reachable(*binding))
            continue;
        if (!SameSetting(*binding, savedValue, *unitValue))
            changes.push_back({binding, key, *unitValue, savedValue});
    }
    return changes;
}

}  // namespace qz5::config
