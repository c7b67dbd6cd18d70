#include "settings/MachineAccess.h"

#include <QSettings>

namespace qz5::settings {

// The registry writes each value whole, so there is no damaged store to refuse: a value that is
// no verifier shuts its own level only.
MachineAccess MachineAccess::Read()
{
    QSettings key(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Tavrin"), QStringLiteral("QZ5Config"));
    MachineAccess access;
    access.source_ = "The access key HKEY_LOCAL_MACHINE\\Software\\Tavrin\\QZ5Config\\access";
    if (key.status() != QSettings::NoError) {
        access.problem_ = " cannot be read";
        return access;
    }
    key.beginGroup(QStringLiteral("access"));
    for (const QString& name : key.childKeys()) {
        const QVariant value = key.value(name);
        const std::string text = value.typeId() == QMetaType::QString ? value.toString().toStdString() : std::string();
        access.values_.emplace(name.toLower().toStdString(), MachineAccessValue{"Value " + name.toStdString(), text});
    }
    return access;
}

}  // namespace qz5::settings
