#include "config/widgets/ConfigurationReport.h"

#include "app/TForm1.h"

namespace qz5::config {

namespace {
QString FromUnit(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
}  // namespace

void ApplyConfigurationReport(TForm1& form, const std::string& key, const std::string& value)
{
    if (!form.Access().fullAccess)
        return;
    form.Output().AppendLine(QStringLiteral("UNKNOWN CMD=") + FromUnit(key));
    form.Output().AppendLine(QStringLiteral("VAL=") + FromUnit(value));
}

}  // namespace qz5::config
