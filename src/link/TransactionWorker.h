#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qz5::link {

// Runs the link's blocking sequences (connect, Get Info, Defaults, the clock read, the flash
// clear) one at a time, in the order they were posted, off the window thread.
class TransactionWorker {
public:
    TransactionWorker();
    ~TransactionWorker();  // finishes the job under way, drops the rest

    TransactionWorker(const TransactionWorker&) = delete;
    TransactionWorker& operator=(const TransactionWorker&) = delete;

    void Post(std::function<void()> job);
    bool Idle() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qz5::link
