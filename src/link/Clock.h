#pragma once

#include <chrono>
#include <stop_token>

namespace qz5::link {

// The time of the link, the download and the repeated log test: every pause and period is waited
// through here, so that a test can run them on a clock it moves itself, without waiting.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    // Waits until `until`, or less once `stop` is requested. True when the time came.
    virtual bool SleepUntil(TimePoint until, std::stop_token stop) = 0;

    bool SleepFor(std::chrono::milliseconds duration, std::stop_token stop = {})
    {
        return SleepUntil(Now() + duration, std::move(stop));
    }
};

// std::chrono::steady_clock, and real waits.
Clock& SteadyClock();

}  // namespace qz5::link
