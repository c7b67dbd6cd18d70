#pragma once

// A clock that the test moves. A sleeper either moves it to the end of its own sleep at once (the
// default: the sequence under test is the only one that waits) or, on a clock that only the test
// moves, waits until Advance() has brought the time there. Every sleep is recorded.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "link/Clock.h"

namespace qz5::test {

class FakeClock : public link::Clock {
public:
    enum class Moves { BySleeping, ByTestOnly };

    explicit FakeClock(Moves moves = Moves::BySleeping) : moves_(moves) {}

    TimePoint Now() const override
    {
        std::lock_guard guard(mutex_);
        return now_;
    }

    bool SleepUntil(TimePoint until, std::stop_token stop) override
    {
        std::unique_lock guard(mutex_);
        sleeps_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(until - now_));
        changed_.notify_all();
        if (moves_ == Moves::BySleeping && until > now_)
            now_ = until;
        changed_.wait(guard, stop, [&] { return now_ >= until; });
        return !stop.stop_requested();
    }

    void Advance(std::chrono::milliseconds duration)
    {
        {
            std::lock_guard guard(mutex_);
            now_ += duration;
        }
        changed_.notify_all();
    }

    // Every sleep asked for so far, in order.
    std::vector<std::chrono::milliseconds> Sleeps() const
    {
        std::lock_guard guard(mutex_);
        return sleeps_;
    }

    // Waits until `count` sleeps have been asked for; false if that takes longer than `limit` of
    // real time (the test's guard against a fault, never a timing).
    bool WaitForSleeps(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) const
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, limit, [&] { return sleeps_.size() >= count; });
    }

private:
    const Moves moves_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    TimePoint now_{};
    std::vector<std::chrono::milliseconds> sleeps_;
};

}  // namespace qz5::test
