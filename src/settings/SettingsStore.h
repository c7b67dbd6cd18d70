#pragma once

#include "settings/IniSettingsFile.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class QComboBox;
class QLineEdit;
class QSettings;
class QVariant;

namespace qz5::settings {

// A failure of the store that the window shows in an error box: "Invalid data type for '%s'" or
// "Failed to set data for '%s'" with the value's name, the latter followed by the reason.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
SettingsError InvalidDataType(const QString& name);
SettingsError FailedToSetData(const QString& name, const QString& reason);

// The user's settings file, $XDG_CONFIG_HOME/Tavrin/QZ5Config.ini. Top-level values are written
// with lower-case names and every name is matched without regard to case, as the Windows registry
// does. Comments (";" or "#") and a byte-order mark are allowed, and a change rewrites only its
// own line. A file that cannot be read, is too large or holds garbage gives the defaults and is
// never written over. The file is the Linux store; on Windows the registry key
// HKEY_CURRENT_USER\Software\Tavrin\QZ5Config takes its place, with integers as REG_DWORD values.
class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();

    // Nothing when the value is absent; SettingsError when it has the wrong type.
    std::optional<int> ReadInt(const QString& name) const;
    std::optional<QString> ReadString(const QString& name) const;
    // SettingsError("Failed to set data for '<name>': <reason>") when the value cannot be stored;
    // the file is then as it was.
    void WriteInt(const QString& name, int value);
    void WriteString(const QString& name, const QString& value);

    // The `ports` group: COM name -> device path.
    std::map<std::string, std::string> PortEntries() const;

    // A description of why the file could not be read (empty when it could), shown once at start.
    QString LoadProblem() const;

private:
#ifdef _WIN32
    std::optional<QString> StoredName(const QString& name) const;
    void WriteValue(const QString& name, const QVariant& value);
    std::unique_ptr<QSettings> registry_;
#else
    std::optional<IniValue> StoredValue(const QString& name) const;
    void Write(const QString& name, const QString& text);

    IniSettingsFile file_;
#endif
};

// Which way a control's value goes between the control and the settings file.
enum class Persist { Save, Load };

// Keep a control's value under the control's objectName. Loading a missing value selects
// `fallback` (combo box) or empties the edit.
void PersistComboIndex(QComboBox* box, Persist direction, int fallback);
void PersistEditText(QLineEdit* edit, Persist direction);

// The last firmware file ("spath"). RestoreFilePath gives nothing when the store cannot be opened
// (the caller keeps its text) and the empty text when the value is missing or too long.
std::optional<QString> RestoreFilePath();
// False when the path could not be stored (the caller shows "Altered Values Not Set").
bool SaveFilePath(const QString& path);

}  // namespace qz5::settings
