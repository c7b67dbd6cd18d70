#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qz5::link {

// The lock that guards reading the port. It is fair (first come, first served): the receive thread
// takes it again right after every read, and a plain mutex would let it do so before a waiting
// query wakes up, starving the query. With tickets a waiting query gets the lock within one read.
class PortLock {
public:
    void lock()
    {
        std::unique_lock guard(mutex_);
        const std::uint64_t ticket = nextTicket_++;
        turn_.wait(guard, [&] { return serving_ == ticket; });
    }

    void unlock()
    {
        {
            std::lock_guard guard(mutex_);
            ++serving_;
        }
        turn_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace qz5::link
