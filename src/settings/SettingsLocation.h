#pragma once

#include <QVariant>
#include <memory>

class QSettings;

namespace qz5::settings {

// Where the settings live. Linux: INI files, the user's $XDG_CONFIG_HOME/Tavrin/QZ5Config.ini and
// the machine-wide Tavrin/QZ5Config.ini in the first folder of $XDG_CONFIG_DIRS. Windows: the
// registry, HKEY_CURRENT_USER\Software\Tavrin\QZ5Config and HKEY_LOCAL_MACHINE\Software\Tavrin\QZ5Config.
std::unique_ptr<QSettings> OpenUserSettings();
std::unique_ptr<QSettings> OpenMachineSettings();

// An integer as the store keeps it: text in an INI file, a REG_DWORD in the registry.
QVariant StoredInteger(int value);

}  // namespace qz5::settings
