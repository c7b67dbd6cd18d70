#pragma once

// A clock that the test moves. A sleeper either moves it to the end of its own sleep at once (the
// default: the sequence under test is the only one that waits) or, on a clock that only the test
// moves, waits until Advance() has brought the time there. Every sleep is recorded, and a test may
// act during each one (hang the unit up, hold the sequence) before it goes on.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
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
        const auto duration = std::chrono::duration_cast<std::chrono::milliseconds>(until - now_);
        sleeps_.push_back(duration);
        changed_.notify_all();
        if (const OnSleep onSleep = onSleep_) {
            guard.unlock();
            onSleep(duration);
            guard.lock();
        }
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

    // Runs on the sleeping thread at each sleep from now on, once the sleep is recorded and before
    // the time moves.
    using OnSleep = std::function<void(std::chrono::milliseconds duration)>;
    void OnEachSleep(OnSleep onSleep)
    {
        std::lock_guard guard(mutex_);
        onSleep_ = std::move(onSleep);
    }

    // Every sleep asked for so far, in order, from the `from`th on.
    std::vector<std::chrono::milliseconds> Sleeps(std::size_t from = 0) const
    {
        std::lock_guard guard(mutex_);
        return {sleeps_.begin() + std::ptrdiff_t(std::min(from, sleeps_.size())), sleeps_.end()};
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
    OnSleep onSleep_;
};

// The clock of a test fixture's link: the steady one, or a FakeClock on which the pauses of the
// transactions are recorded and take no time (nor do the periods of a repeated log test).
enum class Pauses { TakeTheirTime, Recorded };

inline link::Clock& ClockFor(Pauses pauses, FakeClock& fake)
{
    return pauses == Pauses::Recorded ? static_cast<link::Clock&>(fake) : link::SteadyClock();
}

}  // namespace qz5::test
