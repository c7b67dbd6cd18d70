// The user's settings on Windows: the registry key HKEY_CURRENT_USER\Software\Tavrin\QZ5Config,
// where the registry itself writes each value whole.

#include "settings/SettingsStore.h"

#include <QSettings>

namespace qz5::settings {

namespace {

const QString kPortsGroup = QStringLiteral("ports");

// The registry keeps an integer as a REG_DWORD; a string that is a whole number is taken too, as
// an administrator may have typed it.
std::optional<int> WholeNumber(const QVariant& value)
{
    // A REG_DWORD comes back as an Int variant and a registry string as a QString, so " 42 " gives
    // 42 after trimming, while "4.2" or a binary value gives nothing.
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    bool whole = false;
    const int number = value.toString().trimmed().toInt(&whole, 10);
    return whole ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore()
    : registry_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavrin"),
                                            QStringLiteral("QZ5Config")))
{
}

SettingsStore::~SettingsStore() = default;

std::optional<QString> SettingsStore::StoredName(const QString& name) const
{
    // Names are compared without regard to case, and the spelling found in the key is returned for
    // value() to use; when several spellings exist, the first one in childKeys order wins.
    for (const QString& key : registry_->childKeys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
}

std::optional<int> SettingsStore::ReadInt(const QString& name) const
{
    const auto key = StoredName(name);
    if (!key)
        return std::nullopt;
    if (const auto number = WholeNumber(registry_->value(*key)))
        return number;
    throw InvalidDataType(name);
}

std::optional<QString> SettingsStore::ReadString(const QString& name) const
{
    const auto key = StoredName(name);
    if (!key)
        return std::nullopt;
    const QVariant value = registry_->value(*key);
    // Only a string value is text; a REG_DWORD under a string setting throws InvalidDataType.
    if (value.typeId() != QMetaType::QString)
        throw InvalidDataType(name);
    return value.toString();
}

void SettingsStore::WriteInt(const QString& name, int value)
{
    WriteValue(name, value);
}

void SettingsStore::WriteString(const QString& name, const QString& value)
{
    WriteValue(name, value);
}

void SettingsStore::WriteValue(const QString& name, const QVariant& value)
{
    const QString storedName = name.toLower();
    // Other spellings of the same name are removed first, so that after writing "Port" only "port"
    // remains and StoredName cannot find an older "PORT" ahead of it.
    for (const QString& key : registry_->childKeys()) {
        if (key != storedName && key.compare(name, Qt::CaseInsensitive) == 0)
            registry_->remove(key);
    }
    registry_->setValue(storedName, value);
    // sync() pushes the value to the registry at once, so status() can report a refusal of this
    // write here.
    registry_->sync();
    if (registry_->status() != QSettings::NoError)
        throw FailedToSetData(name, QStringLiteral("the registry refused the value"));
}

std::map<std::string, std::string> SettingsStore::PortEntries() const
{
    std::map<std::string, std::string> entries;
    // Every subkey spelled like "ports" in any case is read, so their entries merge, and a later
    // group's value replaces an earlier one of the same name.
    for (const QString& group : registry_->childGroups()) {
        if (group.compare(kPortsGroup, Qt::CaseInsensitive) != 0)
            continue;
        registry_->beginGroup(group);
        for (const QString& key : registry_->childKeys()) {
            const QVariant device = registry_->value(key);
            if (device.typeId() == QMetaType::QString)
                entries[key.toStdString()] = device.toString().toStdString();
        }
        registry_->endGroup();
    }
    return entries;
}

QString SettingsStore::LoadProblem() const
{
    if (registry_->status() == QSettings::NoError)
        return {};
    return QStringLiteral("The settings in the registry (HKEY_CURRENT_USER\\Software\\Tavrin\\QZ5Config) cannot be "
                          "read. The default settings are used.");
}

}  // namespace qz5::settings
