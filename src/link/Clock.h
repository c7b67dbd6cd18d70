#pragma once

#include <chrono>
#include <functional>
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

    // Waits `duration` unless `watch` sees its event first; watch(wait) watches for at most `wait`
    // of real time and tells whether the event has come. A clock that a test moves only looks (a
    // watch of no time) and then sleeps on its own time; the steady clock lets the watch wait.
    using Watch = std::function<bool(std::chrono::milliseconds wait)>;
    virtual void SleepWatching(std::chrono::milliseconds duration, const Watch& watch)
    {
        if (!watch(std::chrono::milliseconds(0)))
            SleepFor(duration);
    }
};

// std::chrono::steady_clock, and real waits; a watching wait is the watch's own.
Clock& SteadyClock();

}  // namespace qz5::link
