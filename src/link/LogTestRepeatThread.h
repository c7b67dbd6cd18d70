#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

#include "link/Clock.h"

namespace qz5::link {

// Sends the log-test line at once and then once every period of `clock` until asked to stop.
// Threads: its own thread sends and waits; the owner (the link) starts and stops it.
class LogTestRepeatThread {
public:
    using Send = std::function<void()>;

    LogTestRepeatThread(Send send, std::chrono::milliseconds period, Clock& clock);
    // Asks the thread to stop and waits for it: at most for the line it is sending.
    ~LogTestRepeatThread() = default;

    LogTestRepeatThread(const LogTestRepeatThread&) = delete;
    LogTestRepeatThread& operator=(const LogTestRepeatThread&) = delete;

    // Never waits: a thread between two lines wakes and ends without sending.
    void RequestStop() { thread_.request_stop(); }

private:
    void Execute(const std::stop_token& stop);

    Send send_;
    std::chrono::milliseconds period_;
    Clock& clock_;
    std::jthread thread_;  // last: starts once every field above is set
};

}  // namespace qz5::link
