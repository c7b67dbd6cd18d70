/*
 * Queues whole lines in one string under a mutex, and a writer thread works through them. The
 * thread swaps the queue out, writes it with the lock released and syncs it to disk before it
 * waits again. A line that would take the queue past 4 MB is only counted, and the count goes in
 * as one notice line ahead of the next line that fits. A failed write or sync marks the file
 * broken, discards the queue and calls the failure callback once; adds after that are ignored. The
 * destructor sets stopping_, lets the thread write what is still queued, joins it and then closes
 * the descriptor.
 */
#include "link/SessionLogFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

namespace qz5::link {

namespace {

#ifdef _WIN32
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_TRUNC | O_BINARY;

bool SyncToDisk(int fd)
{
    return ::_commit(fd) == 0;
}
#else
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;

// Flushes the file's data to the disk. A file that cannot be synced (a pipe, a device) is written
// as far as it goes.
bool SyncToDisk(int fd)
{
    return ::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS;
}
#endif

std::string DroppedLine(std::size_t count)
{
    return "(" + std::to_string(count) + " lines were not logged here: the disk did not keep up with the line)\n";
}

}  // namespace

std::unique_ptr<SessionLogFile> SessionLogFile::Open(const std::string& path, Failed failed, std::string& why)
{
    const int fd = ::open(path.c_str(), kOpenFlags, 0644);
    if (fd < 0) {
        why = "Unable to log the session to " + path + ": " + std::strerror(errno) + ".";
        return nullptr;
    }
    return std::unique_ptr<SessionLogFile>(new SessionLogFile(fd, path, std::move(failed)));
}

SessionLogFile::SessionLogFile(int fd, std::string path, Failed failed)
    : fd_(fd), path_(std::move(path)), failed_(std::move(failed)), writer_([this] { Run(); })
{
}

SessionLogFile::~SessionLogFile()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
    ::close(fd_);
}

void SessionLogFile::Add(std::string line)
{
    {
        std::lock_guard lock(mutex_);
        if (broken_)
            return;
        // Example: with 4,194,000 bytes queued, a 305-byte line would reach 4,194,305, past
        // 4,194,304, so it is counted and not queued. The notice line added later is not checked
        // against the limit.
        if (queued_.size() + line.size() > kQueueLimitBytes) {
            ++dropped_;
            return;
        }
        if (dropped_ > 0) {
            queued_ += DroppedLine(dropped_);
            dropped_ = 0;
        }
        queued_ += line;
    }
    wake_.notify_all();
}

void SessionLogFile::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty())
            return;  // stopping, and everything is written
        std::string text;
        text.swap(queued_);
        lock.unlock();
        const int error = WriteOut(text);
        lock.lock();
        if (error != 0) {
            broken_ = true;
            queued_.clear();
            // The callback runs without the lock held, so a callback that reaches Add does not
            // block on this mutex.
            lock.unlock();
            failed_("Logging the session to " + path_ + " stopped: " + std::strerror(error) + ".");
            return;
        }
    }
}

int SessionLogFile::WriteOut(const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd_, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put == 0 ? ENOSPC : errno;
        done += std::size_t(put);
    }
    return SyncToDisk(fd_) ? 0 : errno;
}

}  // namespace qz5::link
