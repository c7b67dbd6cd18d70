#include "services/SpeedHistory.h"

#include <charconv>

namespace qz5::services {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t DigitsFrom(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

}  // namespace

std::optional<double> FirstNumber(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && !IsDigit(line[start]))
        ++start;
    if (start == line.size())
        return std::nullopt;
    std::size_t end = DigitsFrom(line, start);
    if (end + 1 < line.size() && line[end] == '.' && IsDigit(line[end + 1]))
        end = DigitsFrom(line, end + 1);
    double value = 0;
    std::from_chars(line.data() + start, line.data() + end, value);
    const bool negative = start > 0 && line[start - 1] == '-';
    return negative ? -value : value;
}

SpeedHistory::SpeedHistory(std::chrono::milliseconds span, std::size_t capacity)
    : span_(span), capacity_(capacity)
{
}

void SpeedHistory::Add(Clock::time_point at, double speed)
{
    samples_.push_back({at, speed});
    if (samples_.size() > capacity_)
        samples_.pop_front();
}

void SpeedHistory::Age(Clock::time_point now)
{
    while (!samples_.empty() && now - samples_.front().at > span_)
        samples_.pop_front();
}

std::optional<double> SpeedHistory::Latest() const
{
    if (samples_.empty())
        return std::nullopt;
    return samples_.back().speed;
}

}  // namespace qz5::services
