/*
 * Writes and reads a text backup of a unit's two configuration answers. WriteBackup builds a body
 * of heading, saved time, serial number and product code lines, then two length-prefixed sections,
 * and appends a SHA-256 hex line over that body. ReadBackup checks the heading and recomputes the
 * checksum over everything up to the last checksum line. It then parses the two sections in a
 * fixed order. The serial number and product code lines are written for a human reader and never
 * read back.
 */
#include "config/widgets/ConfigurationBackup.h"

#include <QCryptographicHash>

#include "config/SettingDifferences.h"

namespace qz5::config {

namespace {

const QByteArray kHeading = "QZ5 Config configuration backup\n";
const QByteArray kChecksumLabel = "SHA-256: ";

QByteArray Checksum(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

QByteArray IdentityValue(const UnitReport& report, std::string_view lowerCaseKey)
{
    const ReportPairs pairs = PairsOfAnswer(report.identity.toStdString());
    const std::string* value = ValueOf(pairs, lowerCaseKey);
    return value ? QByteArray::fromStdString(*value) : QByteArray();
}

QByteArray Section(const char* name, const QByteArray& answer)
{
    // The byte count lets an answer hold any bytes, newlines included; for example "AB\n" (3
    // bytes) becomes "Configuration answer: 3 bytes\nAB\n\n".
    return QByteArray(name) + ": " + QByteArray::number(answer.size()) + " bytes\n" + answer + "\n";
}

// Reads "name: N bytes\n", then N bytes and a line end, from `at`; false when the file is not so.
bool ReadSection(const QByteArray& body, qsizetype& at, const char* name, QByteArray& answer)
{
    const QByteArray label = QByteArray(name) + ": ";
    const qsizetype end = body.indexOf('\n', at);
    if (end < 0 || !body.mid(at, end - at).startsWith(label) || !body.mid(at, end - at).endsWith(" bytes"))
        return false;
    bool number = false;
    // The 6 is the length of " bytes", so only the digits between the label and that suffix are
    // converted.
    const qsizetype size = body.mid(at + label.size(), end - at - label.size() - 6).toLongLong(&number);
    // The N answer bytes and the newline after them must lie inside the body; a negative or
    // non-numeric count is refused.
    if (!number || size < 0 || end + 1 + size + 1 > body.size() || body[end + 1 + size] != '\n')
        return false;
    answer = body.mid(end + 1, size);
    at = end + 1 + size + 1;
    return true;
}

QString Damaged()
{
    return QStringLiteral("The file is damaged: its contents do not match the check sum written with "
                          "them. Nothing was sent to the unit.");
}

}  // namespace

QByteArray ProductCodeOf(const UnitReport& report)
{
    return IdentityValue(report, "product code");
}

QByteArray WriteBackup(const Backup& backup)
{
    QByteArray body = kHeading;
    body += "Saved: " + backup.savedAt.toString(Qt::ISODateWithMs).toLatin1() + "\n";
    body += "Serial Number: " + IdentityValue(backup.report, "serial number") + "\n";
    body += "Product Code: " + ProductCodeOf(backup.report) + "\n";
    body += Section("Configuration answer", backup.report.configuration);
    body += Section("Identity answer", backup.report.identity);
    return body + kChecksumLabel + Checksum(body) + "\n";
}

std::variant<Backup, QString> ReadBackup(const QByteArray& file)
{
    if (!file.startsWith(kHeading))
        return QStringLiteral("The file is not a configuration backup of QZ5 Config. Nothing was sent "
                              "to the unit.");
    // The last occurrence is taken, so an answer that itself contains this label still sits inside
    // the checked body.
    const qsizetype checksumAt = file.lastIndexOf("\n" + kChecksumLabel);
    if (checksumAt < 0)
        return Damaged();
    // The body keeps the newline before the label, exactly as WriteBackup hashed it.
    const QByteArray body = file.left(checksumAt + 1);
    if (file.mid(checksumAt + 1 + kChecksumLabel.size()).trimmed() != Checksum(body))
        return Damaged();

    Backup backup;
    // The saved time is optional: if it is missing or unparsable, savedAt stays default and the
    // file is still accepted; the 8 skips "\nSaved: ".
    const qsizetype savedAt = body.indexOf("\nSaved: ");
    const qsizetype savedEnd = body.indexOf('\n', savedAt + 1);
    if (savedAt >= 0 && savedEnd > savedAt)
        backup.savedAt = QDateTime::fromString(QString::fromLatin1(body.mid(savedAt + 8, savedEnd - savedAt - 8)),
                                               Qt::ISODateWithMs);
    // The configuration section must be followed directly by the identity section and then the
    // body's end, so any extra bytes mark the file as damaged.
    qsizetype at = body.indexOf("Configuration answer: ");
    if (at < 0 || !ReadSection(body, at, "Configuration answer", backup.report.configuration) ||
        !ReadSection(body, at, "Identity answer", backup.report.identity) || at != body.size())
        return Damaged();
    return backup;
}

}  // namespace qz5::config
