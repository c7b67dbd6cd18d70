#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qz5::common {

// Every file the program writes goes through WriteFileWhole: the content goes into a new file
// beside the target, is flushed to the disk and checked at every step, and only then takes the
// target's name. A failure removes the new file and leaves the old one as it was.
//
// A link to a regular file writes that file (and keeps the link); a target that is not a regular
// file (a device, a folder, a link to one or to nothing) is refused, so nothing but a regular file
// is ever replaced. The replaced file's permissions are kept.
//
// Returns why the file could not be written, in the system's words ("No space left on device"),
// or nothing when it was written whole. Paths are UTF-8 (what Qt 6 gives for a file name).
// WholeFile.cpp holds the POSIX implementation, WholeFileWindows.cpp the Win32 one.
[[nodiscard]] std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view content);

// A small file read whole: its bytes, or why it could not be read ("No such file or directory",
// "is not a regular file", "is larger than 1048576 bytes"). Missing says the file is not there (nor, maybe, its folder).
struct ReadFailure {
    std::string reason;
    bool missing = false;
};
std::variant<std::string, ReadFailure> ReadSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace qz5::common
