/*
 * Opens the per-user and machine-wide QZ5Config settings as native-format QSettings, which on
 * Windows is the registry; the caller owns each returned object.
 */
#include "settings/SettingsLocation.h"

#include <QSettings>

namespace qz5::settings {

std::unique_ptr<QSettings> OpenUserSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavrin"),
                                       QStringLiteral("QZ5Config"));
}

std::unique_ptr<QSettings> OpenMachineSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Tavrin"),
                                       QStringLiteral("QZ5Config"));
}

QVariant StoredInteger(int value)
{
    return value;  // a REG_DWORD
}

}  // namespace qz5::settings
