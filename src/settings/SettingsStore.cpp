/*
 * Implements the Linux SettingsStore on an IniSettingsFile at the user's config path. Reads look
 * up a top-level name and check the value's kind. Writes lower-case the name and turn the file's
 * failure text into a SettingsError. Integers are kept as decimal text.
 */
#include "settings/SettingsStore.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace qz5::settings {

namespace {

constexpr std::string_view kPortsGroup = "ports";

// Worked out on every use: the folder follows $XDG_CONFIG_HOME as it is now.
QString UserFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tavrin/QZ5Config.ini");
}

// An INI file holds text: an integer value is text that is a whole 32-bit number.
std::optional<int> WholeNumber(const IniValue& value)
{
    // The pattern and toInt's range flag must both pass: " -7 " gives -7, "3000000000" matches the
    // pattern but overflows int and is refused, and "12abc" fails the pattern.
    static const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (value.kind != IniValue::Kind::Text)
        return std::nullopt;
    const QString text = QString::fromStdString(value.text).trimmed();
    bool inRange = false;
    const int number = text.toInt(&inRange, 10);
    if (!kWholeNumber.match(text).hasMatch() || !inRange)
        return std::nullopt;
    return number;
}

QString DescribeReadProblem(const IniSettingsFile& file)
{
    const auto& problem = file.ReadProblem();
    if (!problem)
        return {};
    const QString outcome = QStringLiteral("The default settings are used and the file is left as it is.");
    if (problem->line == 0)
        return QStringLiteral("The settings file %1 cannot be read: %2. %3").arg(file.Path(), problem->reason, outcome);
    return QStringLiteral("The settings file %1 is damaged at line %2: %3. %4")
        .arg(file.Path(), QString::number(problem->line), problem->reason, outcome);
}

}  // namespace

SettingsStore::SettingsStore() : file_(UserFilePath()) {}

SettingsStore::~SettingsStore() = default;

std::optional<IniValue> SettingsStore::StoredValue(const QString& name) const
{
    // The empty group name looks outside any section, where the top-level values that Write sets
    // are kept.
    return file_.Text().Find("", name.toStdString());
}

std::optional<int> SettingsStore::ReadInt(const QString& name) const
{
    const auto value = StoredValue(name);
    if (!value)
        return std::nullopt;
    if (const auto number = WholeNumber(*value))
        return number;
    // A value that is present but not a whole number throws rather than giving nothing, so it
    // stays distinct from a missing value.
    throw InvalidDataType(name);
}

std::optional<QString> SettingsStore::ReadString(const QString& name) const
{
    const auto value = StoredValue(name);
    if (!value)
        return std::nullopt;
    // Unquoted "a, b" reads as a list, "@ByteArray(...)" as bytes: neither is plain text.
    if (value->kind != IniValue::Kind::Text)
        throw InvalidDataType(name);
    return QString::fromStdString(value->text);
}

void SettingsStore::Write(const QString& name, const QString& text)
{
    // WriteInt("Port", 3) stores "port" as "3". A non-empty text from SetTopLevel is its reason
    // for refusing, and it becomes part of the error.
    if (const QString failure = file_.SetTopLevel(name.toLower(), text); !failure.isEmpty())
        throw FailedToSetData(name, failure);
}

void SettingsStore::WriteInt(const QString& name, int value)
{
    Write(name, QString::number(value));
}

void SettingsStore::WriteString(const QString& name, const QString& value)
{
    Write(name, value);
}

std::map<std::string, std::string> SettingsStore::PortEntries() const
{
    std::map<std::string, std::string> entries;
    for (const auto& [key, device] : file_.Text().Entries(kPortsGroup)) {
        if (device.kind == IniValue::Kind::Text)
            entries[key] = device.text;
    }
    return entries;
}

QString SettingsStore::LoadProblem() const
{
    return DescribeReadProblem(file_);
}

}  // namespace qz5::settings
