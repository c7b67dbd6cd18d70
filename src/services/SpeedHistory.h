#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace qz5::services {

// The speeds the unit reported over the last span, oldest first, bounded in time and in count so
// that a unit streaming for hours, or flooding, keeps it small.
class SpeedHistory {
public:
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point at;
        double speed;
    };
    using Iterator = std::deque<Sample>::const_iterator;

    // A minute of the fastest speed output a line carries: at 115200 baud (11520 bytes/s) the
    // shortest signed reading with its unit, "+5 MPH" and CR LF, comes 1440 times a second.
    static constexpr std::size_t kMinuteAtFullLineRate = 60 * 1440;

    explicit SpeedHistory(std::chrono::milliseconds span = std::chrono::seconds(60),
                          std::size_t capacity = kMinuteAtFullLineRate);

    // Readings come in the order of time.
    void Add(Clock::time_point at, double speed);
    // Forgets the samples older than the span before `now`.
    void Age(Clock::time_point now);

    const std::deque<Sample>& Samples() const { return samples_; }
    // The samples taken from `from` up to, but not including, `to`.
    std::pair<Iterator, Iterator> Between(Clock::time_point from, Clock::time_point to) const;
    std::optional<double> Latest() const;
    std::chrono::milliseconds Span() const { return span_; }

private:
    std::chrono::milliseconds span_;
    std::size_t capacity_;
    std::deque<Sample> samples_;
};

}  // namespace qz5::services
