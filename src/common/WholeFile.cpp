// WriteFileWhole and ReadSmallFile on POSIX systems.
#ifndef _WIN32

#include "common/WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qz5::common {

namespace {

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor once, whatever way the write ends.
class Descriptor {
public:
    // Takes over `fd`. A negative value means no descriptor, so Close and the destructor leave it
    // alone.
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return fd_; }
    // The error of close() itself: on some file systems the last write fails only here.
    int Close()
    {
        // fd_ becomes -1 whatever close returns, so a second Close, the destructor's included,
        // closes nothing and returns 0.
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

struct Target {
    std::string path;                 // the file that gets replaced: a link's own target
    std::optional<struct stat> old;   // what was there before, if anything
};

// The file to replace, or why no file is written there.
std::variant<Target, std::string> ResolveTarget(const std::string& path)
{
    struct stat info {};
    // stat follows links. On ENOENT, lstat tells a dangling link, which is refused, from a name
    // with nothing there, which is written as given with no old mode or owner to copy.
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0)
            return std::string("it is a link to a file that does not exist");
        if (error != ENOENT)
            return SystemReason(error);
        return Target{path, std::nullopt};
    }
    if (!S_ISREG(info.st_mode))
        return std::string("it is not a regular file");
    // realpath resolves every link, so the rename replaces the file the link points to and the
    // link itself stays. The old stat is kept for its mode and owner.
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return SystemReason(errno);
    return Target{resolved, info};
}

// '/a/b/c' gives '/a/b', '/c' gives '/', and a bare 'c' gives '.'.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

struct NewFile {
    int fd = -1;
    std::string path;
    int error = 0;
};

// A new file beside `target`, created with the mode the process would give any new file.
NewFile CreateBeside(const std::string& target)
{
    // 'dir/conf.ini' becomes 'dir/.conf.ini.<n>.tmp', a hidden name in the target's own folder, so
    // the rename stays within one file system.
    const auto slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "." + target
                                                          : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + "." + std::to_string(random()) + ".tmp";
        // O_EXCL never opens a file that already exists. Only a clash (EEXIST) draws another name,
        // for up to 100 tries; any other failure returns at once with its errno. The umask narrows
        // 0666.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return {fd, name, fd >= 0 ? 0 : errno};
    }
    return {-1, {}, EEXIST};
}

// write may take fewer bytes than asked, and the rest is sent again. An interrupted call is
// retried, and a call that writes nothing is reported as a full disk so that the loop cannot spin.
std::optional<std::string> WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return SystemReason(errno);
        if (written == 0)
            return SystemReason(ENOSPC);
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

std::optional<std::string> FillAndClose(Descriptor& file, const Target& target, std::string_view content)
{
    // The new file takes the old one's permission bits, setuid, setgid and sticky included, before
    // any content goes in. Only root can hand the file to another owner, so others keep it as
    // their own, and a failed fchown is ignored.
    if (target.old) {
        if (::fchmod(file.get(), target.old->st_mode & 07777) != 0)
            return SystemReason(errno);
        if (::geteuid() == 0)
            (void)!::fchown(file.get(), target.old->st_uid, target.old->st_gid);  // root keeps the owner
    }
    if (auto failed = WriteAll(file.get(), content))
        return failed;
    // The data reaches the disk before the size check and before close, whose own error is
    // reported too. A short or lost write therefore never gets renamed over the target.
    if (::fsync(file.get()) != 0)
        return SystemReason(errno);
    struct stat written {};
    if (::fstat(file.get(), &written) != 0)
        return SystemReason(errno);
    if (written.st_size != static_cast<off_t>(content.size()))
        return std::string("the file on the disk is not the size that was written");
    if (const int error = file.Close())
        return SystemReason(error);
    return std::nullopt;
}

void SyncFolder(const std::string& folder)
{
    // Syncing the folder makes the rename itself durable. A folder that cannot be opened is
    // skipped.
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());  // the file is in place either way; this only hastens the name to the disk
}

}  // namespace

std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view content)
{
    const auto resolved = ResolveTarget(path);
    if (const auto* refused = std::get_if<std::string>(&resolved))
        return *refused;
    const Target& target = std::get<Target>(resolved);

    const NewFile created = CreateBeside(target.path);
    if (created.fd < 0)
        return SystemReason(created.error);
    const std::string& temporary = created.path;
    Descriptor file(created.fd);
    // The order is: resolve, create beside, fill and close, rename, sync the folder. rename swaps
    // the name in one step, so a reader sees either the old file or the new one, never part of
    // one.
    auto failed = FillAndClose(file, target, content);
    if (!failed && ::rename(temporary.c_str(), target.path.c_str()) != 0)
        failed = SystemReason(errno);
    if (failed) {
        // After a failed write the file is still open and is closed here before unlink; after a
        // failed rename it is already closed, and Close does nothing.
        file.Close();
        ::unlink(temporary.c_str());
        return failed;
    }
    SyncFolder(FolderOf(target.path));
    return std::nullopt;
}

std::variant<std::string, ReadFailure> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    // Non-blocking, so that a pipe put in the file's place cannot hold the program at start-up.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // ENOTDIR also counts as missing: some part of the path is not a folder.
    if (file.get() < 0)
        return ReadFailure{SystemReason(errno), errno == ENOENT || errno == ENOTDIR};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return ReadFailure{SystemReason(errno)};
    if (!S_ISREG(info.st_mode))
        return ReadFailure{"it is not a regular file"};
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    // The size from fstat refuses a large file before anything is read.
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        return ReadFailure{tooLarge};
    // One byte more than the limit is asked for, so a file that grew past the limit after fstat
    // fills that byte: with maxBytes 1048576, 1048577 bytes read means too large.
    std::string content(maxBytes + 1, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t got = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ReadFailure{SystemReason(errno)};
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes)
        return ReadFailure{tooLarge};  // it grew while being read
    content.resize(filled);
    return content;
}

}  // namespace qz5::common

#endif
