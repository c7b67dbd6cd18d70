#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace qz5::config {

// Both answers of a configuration query, byte for byte as the unit wrote them.
struct UnitReport {
    std::string configuration;
    std::string identity;
    bool operator==(const UnitReport&) const = default;
};

struct Backup {
    std::string savedAt;  // the date and time of saving, ISO 8601, as the file gives it
    UnitReport report;
    bool operator==(const Backup&) const = default;
};

// A backup holds two answers of a few kilobytes; anything much larger is no backup.
inline constexpr std::size_t kMaxBackupBytes = 1024 * 1024;

// A backup file: a heading that names it, the date, the unit's serial number and product code
// for the reader, both answers with their lengths (so any byte the unit wrote survives), and a
// SHA-256 of all that, which tells a damaged file from a good one.
std::string WriteBackup(const Backup& backup);

// The backup in a file's bytes, or the reason it is refused, in words for the user.
std::variant<Backup, std::string> ReadBackup(std::string_view file);

// The backup in a file, or the reason it is refused: a file that is no regular file or is larger
// than any backup is refused before a byte of it is read.
std::variant<Backup, std::string> ReadBackupFile(const std::filesystem::path& path);

// `body` followed by its check sum line: the whole of a backup file whose body is `body`.
std::string WithChecksum(std::string body);

}  // namespace qz5::config
