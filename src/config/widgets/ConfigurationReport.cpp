#include "config/widgets/ConfigurationReport.h"

#include "app/TForm1.h"
#include "app/UnitText.h"

namespace qz5::config {

using app::FromUnit;

void ApplyConfigurationReport(TForm1& form, const std::string& key, const std::string& value)
{
    if (!form.Access().fullAccess)
        return;
    form.Output().AppendLine(QStringLiteral("UNKNOWN CMD=") + FromUnit(key));
    form.Output().AppendLine(QStringLiteral("VAL=") + FromUnit(value));
}

}  // namespace qz5::config
