#include "settings/SettingsLocation.h"

#include <QSettings>
#include <QStandardPaths>

namespace qz5::settings {

std::unique_ptr<QSettings> OpenUserSettings()
{
    // The path is worked out on every use rather than left to QSettings, which keeps the folder it
    // finds first for the rest of the process.
    return std::make_unique<QSettings>(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           + QStringLiteral("/Tavrin/QZ5Config.ini"),
                                       QSettings::IniFormat);
}

std::unique_ptr<QSettings> OpenMachineSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Tavrin"),
                                       QStringLiteral("QZ5Config"));
}

QVariant StoredInteger(int value)
{
    // As text, the same as the file holds it, so a value read back is the same in this process
    // (which caches the file) as in the next.
    return QString::number(value);
}

}  // namespace qz5::settings
