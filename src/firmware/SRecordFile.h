#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz5::firmware {

// The records of a firmware file in file order, each the exact text of its line with a carriage
// return in place of the line end. The texts lie back to back in one buffer, so a file of any size
// costs little more memory than the file itself.
class RecordList {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t index) const;
    std::size_t TextBytes() const { return texts_.size(); }
    // The bytes of the records before `index`.
    std::size_t BytesBefore(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }

    void Reserve(std::size_t textBytes) { texts_.reserve(textBytes); }
    // Room for one more record of `length` bytes, to be filled by the caller.
    char* Append(std::size_t length);

private:
    std::string texts_;
    std::vector<std::size_t> ends_;  // end of each record's text in texts_
};

// The value of one upper-case hexadecimal digit shifted left by 4 bits `steps` times; nothing for
// any other character (lower-case digits included).
std::optional<int> HexDigitValue(char digit, int steps);

enum class LoadOutcome {
    Loaded,     // at least one record
    NotLoaded,  // no such file, nothing in it, or a line that is not a well-formed record
    ReadError,  // the file ends inside a record, or reading it failed
};

// Why a file was not loaded; the status only says "not found or not formatted correctly".
enum class LoadProblem {
    None,
    CannotOpen,         // missing or unreadable
    NotAFile,           // a folder, a pipe, a device: nothing the loader may wait on
    TooLarge,           // larger than any firmware file (kLargestFirmwareFile)
    Empty,              // no record in it
    LineFeedEnds,       // lines end in LF alone
    NotSRecords,        // a line that does not start with "S" and a hexadecimal count
    EndsInsideARecord,  // cut short, or reading it failed
};

// A firmware file holds at most a few tens of MB (a full 32-bit address space would be 10 GB of
// records): anything larger is refused before memory is taken for it, like a file that cannot be
// read.
inline constexpr std::size_t kLargestFirmwareFile = std::size_t(64) << 20;

struct LoadedFile {
    LoadOutcome outcome = LoadOutcome::NotLoaded;
    LoadProblem problem = LoadProblem::CannotOpen;
    RecordList records;  // empty unless Loaded
};

// Reads an S-record file: every line must start with "S" and an upper-case hexadecimal count N,
// hold 2N characters after the count and end in exactly two bytes (CR LF); the last line may lack
// its line end, and a trailing fragment of up to 3 bytes is ignored. Type, address, data and
// checksum are kept as read, never checked. Only a regular file of at most kLargestFirmwareFile
// bytes is read, and opening it never waits (a pipe is refused, not waited on).
LoadedFile LoadSRecordFile(const std::string& path);

// What the user can do about a problem: "" for None.
std::string_view LoadProblemText(LoadProblem problem);

inline constexpr std::string_view kLoadingFile = "Loading File";
inline constexpr std::string_view kFileLoaded = "File Loaded";
inline constexpr std::string_view kFileNotLoaded = "File Not Found OR File Not Formatted Correctly";

// The status after a load: loaded, not loaded, or still "Loading File" when no path was given.
std::string_view LoadStatusText(std::size_t recordCount, bool pathEmpty);

}  // namespace qz5::firmware
