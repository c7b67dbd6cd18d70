/*
 * Shows each reported key/value pair in its bound controls, then runs the row's report effect. The
 * effect can offer the clock or TLX page, or enable a row's first control.
 */
#include "config/widgets/ConfigurationReport.h"

#include <QWidget>

#include "common/widgets/OutputPane.h"
#include "common/widgets/UnitText.h"
#include "common/DecimalText.h"
#include "config/ValueForms.h"
#include "config/widgets/SettingsControls.h"

namespace qz5::config {

using common::FromUnit;

ConfigurationReport::ConfigurationReport(SettingsControls& controls, common::OutputPane& output,
                                         const settings::AccessFlags& access, PageOffer offerPages)
    : controls_(controls), output_(output), access_(access), offerPages_(std::move(offerPages))
{
}

void ConfigurationReport::Apply(const std::string& key, const std::string& value)
{
    if (const SettingBinding* binding = controls_.ApplyReport(key, value)) {
        ApplyEffect(*binding, value);
        return;
    }
    // Unknown keys are dropped silently unless the user has full access.
    if (!access_.fullAccess)
        return;
    output_.AppendLine(QStringLiteral("UNKNOWN CMD=") + FromUnit(key));
    output_.AppendLine(QStringLiteral("VAL=") + FromUnit(value));
}

void ConfigurationReport::ApplyEffect(const SettingBinding& binding, const std::string& value)
{
    switch (binding.effect) {
    case ReportEffect::ShownOnly: break;
    case ReportEffect::OffersClockPage:
        if (FlagIsOn(value))
            offerPages_({.clock = true});
        break;
    case ReportEffect::OffersTlxPage:
        if (value.starts_with("TLX"))
            offerPages_({.tlx = true});
        break;
    case ReportEffect::EnablesBoxWhenZero:
        // A non-numeric value reads as -1, so only an exact 0 enables the control; nothing here
        // ever disables it.
        if (common::ReadWholeNumberOr(value, -1) == 0)
            controls_.ControlsOf(binding).front()->setEnabled(true);
        break;
    }
}

}  // namespace qz5::config
