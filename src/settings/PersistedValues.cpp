/*
 * Saves and restores widget state and the stored file path, with a fresh SettingsStore for each
 * call and each widget's object name as its key. It also builds SettingsError messages that name a
 * setting.
 */
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QLineEdit>

namespace qz5::settings {

namespace {

constexpr int kMaxFilePathLength = 259;  // 260 bytes with the end mark, the limit "spath" has always had
const QString kFilePathName = QStringLiteral("spath");

}  // namespace

SettingsError InvalidDataType(const QString& name)
{
    return SettingsError(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
}

SettingsError FailedToSetData(const QString& name, const QString& reason)
{
    return SettingsError(QStringLiteral("Failed to set data for '%1': %2").arg(name, reason).toStdString());
}

void PersistComboIndex(QComboBox* box, Persist direction, int fallback)
{
    SettingsStore store;
    if (direction == Persist::Save) {
        store.WriteInt(box->objectName(), box->currentIndex());
        return;
    }
    // A missing value selects fallback.
    box->setCurrentIndex(store.ReadInt(box->objectName()).value_or(fallback));
}

void PersistEditText(QLineEdit* edit, Persist direction)
{
    SettingsStore store;
    if (direction == Persist::Save) {
        store.WriteString(edit->objectName(), edit->text());
        return;
    }
    edit->setText(store.ReadString(edit->objectName()).value_or(QString()));
}

std::optional<QString> RestoreFilePath()
{
    const SettingsStore store;
    // The answer is nothing, rather than an empty path, when the store itself could not be loaded.
    if (!store.LoadProblem().isEmpty())
        return std::nullopt;
    try {
        const QString path = store.ReadString(kFilePathName).value_or(QString());
        // A stored path longer than the limit reads as empty, the same as no path.
        return path.size() <= kMaxFilePathLength ? path : QString();
    } catch (const SettingsError&) {
        return QString();  // the path is taken as text or not at all, whatever its type
    }
}

bool SaveFilePath(const QString& path)
{
    // An over-long path is refused before the store is touched.
    if (path.size() > kMaxFilePathLength)
        return false;
    try {
        SettingsStore().WriteString(kFilePathName, path);
        return true;
    } catch (const SettingsError&) {
        // A failed write is reported as false instead of being thrown.
        return false;
    }
}

}  // namespace qz5::settings
