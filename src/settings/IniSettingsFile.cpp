/*
 * Loads an INI settings file once, when the object is made, and records whether it exists and why
 * it was refused. Top-level changes are written back whole. SetTopLevel works on a copy of the
 * parsed text and adopts the copy only after the write succeeds, so the text held in memory stays
 * what was last read or written.
 */
#include "settings/IniSettingsFile.h"

#include "common/WholeFile.h"

#include <QFileInfo>
#include <filesystem>

namespace qz5::settings {

namespace {

std::string Native(const QString& path)
{
    return path.toStdString();  // UTF-8, as the file calls take it
}

}  // namespace

IniSettingsFile::IniSettingsFile(QString path) : path_(std::move(path))
{
    const auto read = common::ReadSmallFile(Native(path_), kMaxBytes);
    if (const auto* failure = std::get_if<common::ReadFailure>(&read)) {
        if (!failure->missing)
            problem_ = Problem{QString::fromStdString(failure->reason)};
        exists_ = !failure->missing;
        return;
    }
    exists_ = true;
    auto parsed = IniText::Parse(std::get<std::string>(read));
    if (const auto* damage = std::get_if<IniProblem>(&parsed))
        problem_ = Problem{QString::fromStdString(damage->reason), damage->line};
    else
        text_ = std::move(std::get<IniText>(parsed));
}

QString IniSettingsFile::SetTopLevel(const QString& name, const QString& text)
{
    if (problem_)
        return QStringLiteral("the file could not be read, so it is left as it is");
    IniText changed = text_;
    if (!changed.SetTopLevel(name.toStdString(), text.toStdString()))
        return QStringLiteral("the value holds control characters");
    std::error_code folderError;
    // The folder is made first, so a file whose folder does not exist yet can still be written.
    std::filesystem::create_directories(std::filesystem::path(Native(QFileInfo(path_).absolutePath())), folderError);
    if (folderError)
        return QString::fromStdString(folderError.message());
    if (const auto failure = common::WriteFileWhole(Native(path_), changed.Content()))
        return QString::fromStdString(*failure);
    // The change is committed only here, so a failed folder or write leaves text_ as it was.
    text_ = std::move(changed);
    exists_ = true;
    return {};
}

}  // namespace qz5::settings
