#include "settings/SettingsStore.h"

#include "settings/IniReadProblem.h"
#include "settings/SettingsLocation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

namespace qz5::settings {

namespace {

constexpr int kWriteMode = 1;
constexpr int kMaxFilePathLength = 259;  // 260 bytes with the end mark, the limit "spath" has always had
const QString kFilePathName = QStringLiteral("spath");
const QString kPortsGroup = QStringLiteral("ports");

SettingsError InvalidType(const QString& name)
{
    return SettingsError(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
}

SettingsError WriteFailed(const QString& name)
{
    return SettingsError(QStringLiteral("Failed to set data for '%1'").arg(name).toStdString());
}

// An INI file holds text: an integer value is text that is a whole 32-bit number. The registry
// holds it as a REG_DWORD.
std::optional<int> WholeNumber(const QVariant& value)
{
    static const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool inRange = false;
    const int number = text.toInt(&inRange, 10);
    if (!kWholeNumber.match(text).hasMatch() || !inRange)
        return std::nullopt;
    return number;
}

}  // namespace

SettingsStore::SettingsStore()
    : settings_(OpenUserSettings()), loadProblem_(DescribeReadProblem(*settings_))
{
    filePath_ = settings_->fileName();
}

SettingsStore::~SettingsStore() = default;

std::optional<QString> SettingsStore::StoredName(const QString& name) const
{
    for (const QString& key : settings_->childKeys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
}

std::optional<QVariant> SettingsStore::StoredValue(const QString& name) const
{
    if (!loadProblem_.isEmpty())
        return std::nullopt;
    const auto key = StoredName(name);
    if (!key)
        return std::nullopt;
    return settings_->value(*key);
}

std::optional<int> SettingsStore::ReadInt(const QString& name) const
{
    const auto value = StoredValue(name);
    if (!value)
        return std::nullopt;
    if (const auto number = WholeNumber(*value))
        return number;
    throw InvalidType(name);
}

std::optional<QString> SettingsStore::ReadString(const QString& name) const
{
    const auto value = StoredValue(name);
    if (!value)
        return std::nullopt;
    // Unquoted "a, b" reads back as a list, "@ByteArray(...)" as bytes: neither is plain text.
    if (value->typeId() != QMetaType::QString)
        throw InvalidType(name);
    return value->toString();
}

void SettingsStore::Write(const QString& name, const QVariant& value)
{
    if (!loadProblem_.isEmpty())
        throw WriteFailed(name);  // writing would replace a file whose content was never read
    const QString storedName = name.toLower();
    for (const QString& key : settings_->childKeys()) {
        if (key != storedName && key.compare(name, Qt::CaseInsensitive) == 0)
            settings_->remove(key);
    }
    settings_->setValue(storedName, value);
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw WriteFailed(name);
}

void SettingsStore::WriteInt(const QString& name, int value)
{
    Write(name, StoredInteger(value));
}

void SettingsStore::WriteString(const QString& name, const QString& value)
{
    Write(name, value);
}

std::map<std::string, std::string> SettingsStore::PortEntries() const
{
    std::map<std::string, std::string> entries;
    if (!loadProblem_.isEmpty())
        return entries;
    for (const QString& group : settings_->childGroups()) {
        if (group.compare(kPortsGroup, Qt::CaseInsensitive) != 0)
            continue;
        settings_->beginGroup(group);
        for (const QString& key : settings_->childKeys()) {
            const QVariant device = settings_->value(key);
            if (device.typeId() == QMetaType::QString)
                entries[key.toStdString()] = device.toString().toStdString();
        }
        settings_->endGroup();
    }
    return entries;
}

QString SettingsStore::LoadProblem() const
{
    return loadProblem_;
}

QString SettingsStore::FilePath() const
{
    return filePath_;
}

void PersistComboIndex(QComboBox* box, int mode, int fallback)
{
    SettingsStore store;
    if (mode == kWriteMode) {
        store.WriteInt(box->objectName(), box->currentIndex());
        return;
    }
    box->setCurrentIndex(store.ReadInt(box->objectName()).value_or(fallback));
}

void PersistEditText(QLineEdit* edit, int mode)
{
    SettingsStore store;
    if (mode == kWriteMode) {
        store.WriteString(edit->objectName(), edit->text());
        return;
    }
    edit->setText(store.ReadString(edit->objectName()).value_or(QString()));
}

std::optional<QString> RestoreFilePath()
{
    const SettingsStore store;
    if (!store.LoadProblem().isEmpty())
        return std::nullopt;
    try {
        const QString path = store.ReadString(kFilePathName).value_or(QString());
        return path.size() <= kMaxFilePathLength ? path : QString();
    } catch (const SettingsError&) {
        return QString();  // the path is taken as text or not at all, whatever its type
    }
}

bool SaveFilePath(const QString& path)
{
    if (path.size() > kMaxFilePathLength)
        return false;
    try {
        SettingsStore().WriteString(kFilePathName, path);
        return true;
    } catch (const SettingsError&) {
        return false;
    }
}

}  // namespace qz5::settings
