#include "link/TransactionWorker.h"

namespace qz5::link {

TransactionWorker::TransactionWorker() : thread_([this] { Run(); }) {}

TransactionWorker::~TransactionWorker()
{
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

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

void TransactionWorker::Run()
{
    std::unique_lock guard(mutex_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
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
