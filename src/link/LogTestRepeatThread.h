#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qz5::link {

// Sends the log-test line at once and then once every period until asked to stop. Every pass
// (the stop check and the send) runs under `passLock`, which all repeat threads of one link share:
// a thread asked to stop never sends again, and a newer thread never sends at the same time as
// an older one still ending.
class LogTestRepeatThread {
public:
    using Send = std::function<void()>;

    LogTestRepeatThread(Send send, std::chrono::milliseconds period, std::mutex& passLock);
    ~LogTestRepeatThread();  // asks the thread to stop and waits for it

    LogTestRepeatThread(const LogTestRepeatThread&) = delete;
    LogTestRepeatThread& operator=(const LogTestRepeatThread&) = delete;

    // Never waits: a thread between two passes wakes and ends without sending.
    void RequestStop();
    bool Ended() const { return ended_; }

private:
    void Execute();

    Send send_;
    std::chrono::milliseconds period_;
    std::mutex& passLock_;
    std::mutex stopMutex_;
    std::condition_variable stopRequested_;
    bool stop_ = false;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

}  // namespace qz5::link
