#include "firmware/SRecordFile.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef O_BINARY
#define O_BINARY 0  // POSIX reads every file as bytes; Windows must be told
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0  // Windows passes no handles to the programs this one starts
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows opens no pipe by a path that a file dialog gives
#endif

namespace qz5::firmware {
namespace {

// Reads a file through a buffer of its own: the loader asks for a few bytes at a time.
class FileReader {
public:
    // Non-blocking: opening a pipe must not wait for a writer.
    explicit FileReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC | O_NONBLOCK)) {}
    ~FileReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool Opened() const { return fd_ >= 0; }

    // The size of a regular file; nothing for anything else (a folder, a pipe, a device).
    std::optional<std::size_t> RegularFileSize() const
    {
        struct stat status {};
        if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        return static_cast<std::size_t>(status.st_size);
    }

    // Up to `count` bytes; fewer only at the end of the file or after a failed read.
    std::size_t Read(char* into, std::size_t count)
    {
        std::size_t copied = 0;
        while (copied < count && Fill()) {
            const std::size_t piece = std::min(count - copied, end_ - next_);
            std::memcpy(into + copied, buffer_ + next_, piece);
            next_ += piece;
            copied += piece;
        }
        return copied;
    }

    bool Failed() const { return failed_; }

private:
    bool Fill()
    {
        if (next_ < end_)
            return true;
        if (atEnd_)
            return false;
        ssize_t count;
        do
            count = ::read(fd_, buffer_, sizeof buffer_);
        while (count < 0 && errno == EINTR);
        failed_ = count < 0;
        atEnd_ = count <= 0;
        next_ = 0;
        end_ = count > 0 ? static_cast<std::size_t>(count) : 0;
        return end_ > 0;
    }

    int fd_;
    char buffer_[64 * 1024];
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

constexpr std::size_t kHeaderBytes = 4;  // "S", the type, two count digits

std::optional<std::size_t> CountOf(const char* header)
{
    const auto high = HexDigitValue(header[2], 1);
    const auto low = HexDigitValue(header[3], 0);
    if (header[0] != 'S' || !high || !low)
        return std::nullopt;
    return static_cast<std::size_t>(*high + *low);
}

struct ReadResult {
    LoadOutcome outcome;
    LoadProblem problem;
};

ReadResult ReadRecords(FileReader& file, RecordList& records)
{
    bool lineFeedEnds = false;
    for (;;) {
        char header[kHeaderBytes];
        if (file.Read(header, kHeaderBytes) < kHeaderBytes) {
            if (file.Failed())
                return {LoadOutcome::ReadError, LoadProblem::EndsInsideARecord};
            return records.empty() ? ReadResult{LoadOutcome::NotLoaded, LoadProblem::Empty}
                                   : ReadResult{LoadOutcome::Loaded, LoadProblem::None};
        }
        const auto count = CountOf(header);
        if (!count)
            return {LoadOutcome::NotLoaded, lineFeedEnds ? LoadProblem::LineFeedEnds : LoadProblem::NotSRecords};
        const std::size_t digits = 2 * *count;
        char* text = records.Append(kHeaderBytes + digits + 1);
        std::memcpy(text, header, kHeaderBytes);
        if (file.Read(text + kHeaderBytes, digits) < digits)
            return {LoadOutcome::ReadError, LoadProblem::EndsInsideARecord};
        text[kHeaderBytes + digits] = '\r';
        char lineEnd[2];
        file.Read(lineEnd, sizeof lineEnd);  // CR LF, as expected; not looked at...
        lineFeedEnds = lineFeedEnds || lineEnd[0] == '\n';  // ...but told when it was LF alone
    }
}

}  // namespace

std::string_view RecordList::operator[](std::size_t index) const
{
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(texts_).substr(begin, ends_[index] - begin);
}

char* RecordList::Append(std::size_t length)
{
    const std::size_t begin = texts_.size();
    texts_.resize(begin + length);
    ends_.push_back(texts_.size());
    return texts_.data() + begin;
}

std::optional<int> HexDigitValue(char digit, int steps)
{
    int value;
    if (digit >= '0' && digit <= '9')
        value = digit - '0';
    else if (digit >= 'A' && digit <= 'F')
        value = digit - 'A' + 10;
    else
        return std::nullopt;
    return value << (4 * steps);
}

LoadedFile LoadSRecordFile(const std::string& path)
{
    LoadedFile loaded;
    FileReader file(path);
    if (!file.Opened())
        return loaded;
    const auto size = file.RegularFileSize();
    if (!size || *size > kLargestFirmwareFile) {
        loaded.problem = size ? LoadProblem::TooLarge : LoadProblem::NotAFile;
        return loaded;
    }
    try {
        // Each text is at most as long as its line, plus one for a last line without its line end.
        loaded.records.Reserve(*size + 1);
        const ReadResult read = ReadRecords(file, loaded.records);
        loaded.outcome = read.outcome;
        loaded.problem = read.problem;
    } catch (const std::bad_alloc&) {
        loaded.outcome = LoadOutcome::NotLoaded;
        loaded.problem = LoadProblem::TooLarge;
    }
    if (loaded.outcome != LoadOutcome::Loaded)
        loaded.records = RecordList();
    return loaded;
}

std::string_view LoadProblemText(LoadProblem problem)
{
    switch (problem) {
    case LoadProblem::None:
        return "";
    case LoadProblem::CannotOpen:
        return "The file cannot be opened: check the path and that you may read it.";
    case LoadProblem::NotAFile:
        return "This is not a file (a folder, a pipe or a device): choose the firmware file itself.";
    case LoadProblem::TooLarge:
        return "The file is larger than 64 MB; a firmware file is a few MB at most: choose the firmware file.";
    case LoadProblem::Empty:
        return "The file holds no S-record.";
    case LoadProblem::LineFeedEnds:
        return "Line ends are LF; the loader needs CR LF (srec_cat ... -line-termination=crlf).";
    case LoadProblem::NotSRecords:
        return "A line does not start with \"S\" and an upper-case hexadecimal count: this is no "
               "S-record file with CR LF line ends.";
    case LoadProblem::EndsInsideARecord:
        return "The file ends inside a record: it was cut short; copy it again.";
    }
    return "";
}

std::string_view LoadStatusText(std::size_t recordCount, bool pathEmpty)
{
    if (recordCount > 0)
        return kFileLoaded;
    return pathEmpty ? kLoadingFile : kFileNotLoaded;
}

}  // namespace qz5::firmware
