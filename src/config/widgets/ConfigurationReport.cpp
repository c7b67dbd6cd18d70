#include "config/widgets/ConfigurationReport.h"

#include <QWidget>

#include "app/TForm1.h"
#include "common/widgets/UnitText.h"
#include "common/DecimalText.h"
#include "config/ValueForms.h"
#include "config/widgets/SettingsControls.h"

namespace qz5::config {
namespace {

using common::FromUnit;

// What three rows do beyond showing their value.
void ApplyExtraEffect(TForm1& form, const SettingBinding& binding, const std::string& value)
{
    settings::ReportedPages pages = form.ReportedPages();
    if (binding.key == "rtc" && FlagIsOn(value))
        pages.clock = true;
    else if (binding.key == "product code" && value.starts_with("TLX"))
        pages.tlx = true;
    else if (binding.key == "serial number" && common::ReadWholeNumberOr(value, -1) == 0)
        form.Settings().ControlsOf(binding).front()->setEnabled(true);
    if (pages != form.ReportedPages())
        form.SetReportedPages(pages);
}

}  // namespace

void ApplyConfigurationReport(TForm1& form, const std::string& key, const std::string& value)
{
    if (const SettingBinding* binding = form.Settings().ApplyReport(key, value)) {
        ApplyExtraEffect(form, *binding, value);
        return;
    }
    if (!form.Access().fullAccess)
        return;
    form.Output().AppendLine(QStringLiteral("UNKNOWN CMD=") + FromUnit(key));
    form.Output().AppendLine(QStringLiteral("VAL=") + FromUnit(value));
}

}  // namespace qz5::config
