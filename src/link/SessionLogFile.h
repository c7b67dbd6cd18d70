#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qz5::link {

// The session log written to a file while the traffic happens. Lines are queued by whoever adds
// them (never waiting for the disk) and written by a thread of the file's own, which flushes them
// to the disk before it waits again, so a line is kept once written even if the program or the
// machine stops. A write that fails (a full disk) ends the logging and says why, once. A disk too
// slow for the line is not waited for: the lines it cannot take are counted and the count logged.
class SessionLogFile {
public:
    // Runs on the file's thread, once, with the whole reason.
    using Failed = std::function<void(const std::string& why)>;

    // Creates or empties the file at `path`; nothing and `why` when it cannot.
    static std::unique_ptr<SessionLogFile> Open(const std::string& path, Failed failed, std::string& why);
    ~SessionLogFile();  // writes what is queued, then closes the file

    SessionLogFile(const SessionLogFile&) = delete;
    SessionLogFile& operator=(const SessionLogFile&) = delete;

    // One whole line, its line end included. Any thread.
    void Add(std::string line);

private:
    static constexpr std::size_t kQueueLimitBytes = 4 * 1024 * 1024;

    SessionLogFile(int fd, std::string path, Failed failed);
    void Run();
    int WriteOut(const std::string& text);  // 0, or the error number

    const int fd_;
    const std::string path_;
    const Failed failed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string queued_;
    std::size_t dropped_ = 0;
    bool stopping_ = false;
    bool broken_ = false;
    std::thread writer_;
};

}  // namespace qz5::link
