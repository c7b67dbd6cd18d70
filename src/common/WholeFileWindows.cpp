// WriteFileWhole and ReadSmallFile on Windows: the same promises through Win32 calls, with the
// reasons the system gives. Paths are UTF-8.
#ifdef _WIN32

#include "common/WholeFile.h"

#include <algorithm>
#include <windows.h>

namespace qz5::common {

namespace {

// The first call, with no buffer, returns the length in wide chars. The second converts into a
// string of exactly that size.
std::wstring Wide(const std::string& utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

// The message is asked for in US English. A trailing line break and full stop are cut so the
// reason reads inside a sentence, and an error with no text becomes 'system error <n>'.
std::string SystemReason(DWORD error)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "system error " + std::to_string(error) : reason;
}

// Closes a handle once, whatever way the write ends.
class Handle {
public:
    // INVALID_HANDLE_VALUE, which CreateFileW returns on failure, stands for no handle.
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD Close()
    {
        // A second Close, the destructor's included, finds no handle and returns 0.
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : GetLastError();
    }

private:
    HANDLE handle_;
};

std::optional<std::string> Fill(Handle& file, std::string_view content)
{
    while (!content.empty()) {
        DWORD written = 0;
        // Each WriteFile gets at most 1 MiB (1 << 20 bytes), so the count fits its DWORD. A write
        // of nothing is reported as a full disk, so the loop cannot spin.
        const DWORD chunk = DWORD(std::min<std::size_t>(content.size(), 1u << 20));
        if (!WriteFile(file.get(), content.data(), chunk, &written, nullptr))
            return SystemReason(GetLastError());
        if (written == 0)
            return SystemReason(ERROR_DISK_FULL);
        content.remove_prefix(written);
    }
    // The data is flushed and the close error reported before returning, so a rename follows only
    // data that reached the disk.
    if (!FlushFileBuffers(file.get()))
        return SystemReason(GetLastError());
    if (const DWORD error = file.Close())
        return SystemReason(error);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view content)
{
    const std::wstring target = Wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // Only a folder is refused. A name with nothing there (INVALID_FILE_ATTRIBUTES) is written as
    // a new file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::string("it is not a regular file");
    // The new file sits beside the target, named from the target, the process id and the
    // milliseconds since boot. CREATE_NEW fails rather than open an existing file, and that
    // failure is returned without another try.
    const std::wstring temporary =
        target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(GetTickCount64()) + L".tmp";
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return SystemReason(GetLastError());
    auto failed = Fill(file, content);
    // MOVEFILE_REPLACE_EXISTING lets the new file take the name of an existing target, and
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
    if (!failed && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failed = SystemReason(GetLastError());
    if (failed) {
        // The handle was opened with no sharing, so it is closed before the file is deleted.
        file.Close();
        DeleteFileW(temporary.c_str());
    }
    return failed;
}

std::variant<std::string, ReadFailure> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    const Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        // A file or a folder on the path that is not found marks the file as missing.
        return ReadFailure{SystemReason(error), error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND};
    }
    LARGE_INTEGER size{};
    // Only a disk file passes; a pipe or a device is refused before its size is asked.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return ReadFailure{"it is not a regular file"};
    if (!GetFileSizeEx(file.get(), &size))
        return ReadFailure{SystemReason(GetLastError())};
    if (std::size_t(size.QuadPart) > maxBytes)
        return ReadFailure{"it is larger than " + std::to_string(maxBytes) + " bytes"};
    // The buffer is sized from the file and filled by a single ReadFile, then cut to the bytes
    // actually read.
    std::string content(std::size_t(size.QuadPart), '\0');
    DWORD got = 0;
    if (!content.empty() && !ReadFile(file.get(), content.data(), DWORD(content.size()), &got, nullptr))
        return ReadFailure{SystemReason(GetLastError())};
    content.resize(got);
    return content;
}

}  // namespace qz5::common

#endif
