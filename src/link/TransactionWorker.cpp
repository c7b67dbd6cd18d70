/*
 * Queues jobs under a mutex and runs them one at a time on a jthread, releasing the lock while a
 * job runs so Post never waits for it. The stop-aware wait returns on a stop request, and the
 * jthread's destructor requests stop and joins, so jobs still queued at that point are dropped.
 */
#include "link/TransactionWorker.h"

namespace qz5::link {

TransactionWorker::TransactionWorker() : thread_([this](std::stop_token stop) { Run(stop); }) {}

void TransactionWorker::Post(std::function<void()> job)
{
    {
        std::lock_guard guard(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool TransactionWorker::Idle() const
{
    std::lock_guard guard(mutex_);
    return jobs_.empty() && !running_;
}

void TransactionWorker::Run(const std::stop_token& stop)
{
    std::unique_lock guard(mutex_);
    for (;;) {
        wake_.wait(guard, stop, [this] { return !jobs_.empty(); });
        if (stop.stop_requested())
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        guard.unlock();
        job();
        guard.lock();
        running_ = false;
    }
}

}  // namespace qz5::link
