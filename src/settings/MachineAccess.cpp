/*
 * Reads the Linux machine-wide access file. A file that cannot be read or parsed yields only a
 * problem text; otherwise each key of the "access" group is kept by its lower-case name, with its
 * line number.
 */
#include "settings/MachineAccess.h"

#include "settings/IniSettingsFile.h"

#include <QStringList>
#include <algorithm>

namespace qz5::settings {

namespace {

QString MachineFilePath()
{
    const QStringList folders = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Empty entries are skipped, so ":/opt/etc" uses "/opt/etc". With no entry at all the folder
    // is "/etc/xdg".
    return (folders.isEmpty() ? QStringLiteral("/etc/xdg") : folders.front()) + QStringLiteral("/Tavrin/QZ5Config.ini");
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

MachineAccess MachineAccess::Read()
{
    const IniSettingsFile file(MachineFilePath());
    MachineAccess access;
    access.source_ = "The access file " + file.Path().toStdString();
    if (const auto& problem = file.ReadProblem()) {
        access.problem_ = (problem->line == 0 ? " cannot be read: "
                                              : " is damaged at line " + std::to_string(problem->line) + ": ") +
                          problem->reason.toStdString();
        return access;
    }
    for (const auto& [key, value] : file.Text().Entries("access")) {
        const std::string text = value.kind == IniValue::Kind::Other ? std::string() : value.text;
        // emplace keeps an existing entry, so among keys that differ only in case, the first in
        // the file is used.
        access.values_.emplace(Lower(key), MachineAccessValue{"Line " + std::to_string(value.line), text});
    }
    return access;
}

}  // namespace qz5::settings
