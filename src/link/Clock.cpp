#include "link/Clock.h"

#include <condition_variable>
#include <mutex>

namespace qz5::link {

namespace {

class RealClock : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }

    bool SleepUntil(TimePoint until, std::stop_token stop) override
    {
        // A wait that nothing notifies ends at `until` or when the stop is requested.
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_until(lock, stop, until, [] { return false; });
        return !stop.stop_requested();
    }

    void SleepWatching(std::chrono::milliseconds duration, const Watch& watch) override { watch(duration); }
};

}  // namespace

Clock& SteadyClock()
{
    static RealClock clock;
    return clock;
}

}  // namespace qz5::link
