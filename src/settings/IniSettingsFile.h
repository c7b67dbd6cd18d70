#pragma once

#include "settings/IniText.h"

#include <QString>
#include <cstddef>
#include <optional>

namespace qz5::settings {

// A settings file in INI form, the store of the Linux build (on Windows the registry takes its
// place). It is read whole when made; one that is larger than kMaxBytes, is no regular file, or
// is no INI text is refused with the reason and is never written over. A change is written whole
// through WriteFileWhole, so a full disk or a failing folder leaves the file as it was.
class IniSettingsFile {
public:
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    struct Problem {
        QString reason;
        int line = 0;  // the line that is no INI text; 0 when the file could not be read at all
    };

    explicit IniSettingsFile(QString path);

    const QString& Path() const { return path_; }
    bool Exists() const { return exists_; }
    // Why the file was refused; nothing when it was read or does not exist.
    const std::optional<Problem>& ReadProblem() const { return problem_; }
    // The file's values; empty when it was refused.
    const IniText& Text() const { return text_; }

    // Stores a top-level value and writes the file: why that failed, or the empty text.
    QString SetTopLevel(const QString& name, const QString& text);

private:
    QString path_;
    IniText text_;
    std::optional<Problem> problem_;
    bool exists_ = false;
};

}  // namespace qz5::settings
