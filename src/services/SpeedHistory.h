#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

namespace qz5::services {

// The first number of a line of the unit's output: digits with at most one point and digits after
// it, signed by a "+" or "-" written directly before them. "+045.2 MPH" gives 45.2, "-031.0 KPH"
// (a receding vehicle) gives -31, "Log Entries: 2" gives 2, and a line without digits gives nothing.
std::optional<double> FirstNumber(std::string_view line);

// The speeds the unit reported over the last span, oldest first, bounded in time and in count so
// that a unit streaming for hours, or flooding, keeps it small.
class SpeedHistory {
public:
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point at;
        double speed;
    };

    explicit SpeedHistory(std::chrono::milliseconds span = std::chrono::seconds(60),
                          std::size_t capacity = 20000);

    void Add(Clock::time_point at, double speed);
    // Forgets the samples older than the span before `now`.
    void Age(Clock::time_point now);

    const std::deque<Sample>& Samples() const { return samples_; }
    std::optional<double> Latest() const;
    std::chrono::milliseconds Span() const { return span_; }

private:
    std::chrono::milliseconds span_;
    std::size_t capacity_;
    std::deque<Sample> samples_;
};

}  // namespace qz5::services
