/*
 * Holds samples in a deque in time order, trimmed by count on each Add and by age on each Age;
 * Between relies on that order for its binary searches.
 */
#include "services/SpeedHistory.h"

#include <algorithm>

namespace qz5::services {

SpeedHistory::SpeedHistory(std::chrono::milliseconds span, std::size_t capacity)
    : span_(span), capacity_(capacity)
{
}

void SpeedHistory::Add(Clock::time_point at, double speed)
{
    samples_.push_back({at, speed});
    // At capacity each Add drops exactly the oldest sample.
    if (samples_.size() > capacity_)
        samples_.pop_front();
}

void SpeedHistory::Age(Clock::time_point now)
{
    // Only samples older than the span are dropped; a sample exactly one span old stays.
    while (!samples_.empty() && now - samples_.front().at > span_)
        samples_.pop_front();
}

std::pair<SpeedHistory::Iterator, SpeedHistory::Iterator> SpeedHistory::Between(Clock::time_point from,
                                                                               Clock::time_point to) const
{
    const auto before = [](const Sample& sample, Clock::time_point at) { return sample.at < at; };
    // lower_bound needs the samples sorted by time, and the second search starts from the first
    // result.
    const Iterator first = std::lower_bound(samples_.begin(), samples_.end(), from, before);
    return {first, std::lower_bound(first, samples_.end(), to, before)};
}

std::optional<double> SpeedHistory::Latest() const
{
    if (samples_.empty())
        return std::nullopt;
    return samples_.back().speed;
}

}  // namespace qz5::services
