#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

namespace qz5::config {

// Both answers of a configuration query, byte for byte as the unit wrote them.
struct UnitReport {
    QByteArray configuration;
    QByteArray identity;
    bool operator==(const UnitReport&) const = default;
};

struct Backup {
    QDateTime savedAt;
    UnitReport report;
};

// A backup file: a heading that names it, the date, the unit's serial number and product code
// for the reader, both answers with their lengths (so any byte the unit wrote survives), and a
// SHA-256 of all that, which tells a damaged file from a good one.
QByteArray WriteBackup(const Backup& backup);

// The backup in a file's bytes, or the reason it is refused, in words for the user.
std::variant<Backup, QString> ReadBackup(const QByteArray& file);

// The product code an identity answer gives, or the empty text.
QByteArray ProductCodeOf(const UnitReport& report);

}  // namespace qz5::config
