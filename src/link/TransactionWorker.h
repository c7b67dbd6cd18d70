#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace qz5::link {

// Runs the link's blocking sequences (connect, Get Info, Defaults, the clock read, the flash
// clear) one at a time, in the order they were posted, off the window thread.
// Threads: its own thread runs the jobs; any thread posts. The destructor finishes the job under
// way, drops the rest and waits for the thread.
class TransactionWorker {
public:
    TransactionWorker();

    TransactionWorker(const TransactionWorker&) = delete;
    TransactionWorker& operator=(const TransactionWorker&) = delete;

    void Post(std::function<void()> job);
    bool Idle() const;

private:
    void Run(const std::stop_token& stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    std::jthread thread_;  // last: starts once every field above is set, ends before they go
};

}  // namespace qz5::link
