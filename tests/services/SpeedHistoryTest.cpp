/*
 * Tests SpeedHistory, an oldest-first store of timed speed samples bounded both by a time span and
 * by a sample count. Add appends, a full store drops its oldest sample, and Age drops samples
 * older than the span before a given moment. Between picks a half-open range of times and Latest
 * gives the newest speed, or none when empty.
 */
#include "services/SpeedHistory.h"

#include <gtest/gtest.h>

#include <iterator>

namespace qz5::services {
namespace {

using namespace std::chrono_literals;

TEST(SpeedHistory, KeepsTheLastSpanOnlyOldestFirst)
{
    // A 60 s span with room for 100 samples.
    SpeedHistory history(60s, 100);
    const SpeedHistory::Clock::time_point start{};
    history.Add(start, 10);
    history.Add(start + 30s, 20);
    history.Add(start + 61s, 30);
    // Aging at 61 s drops the sample from 0 s, which is older than 60 s, while the one at 30 s
    // stays.
    history.Age(start + 61s);

    ASSERT_EQ(history.Samples().size(), 2u);
    EXPECT_EQ(history.Samples().front().speed, 20);
    EXPECT_EQ(history.Latest(), 30);
}

TEST(SpeedHistory, AFloodKeepsOnlyTheNewestUpToItsCapacity)
{
    SpeedHistory history(60s, 3);
    const SpeedHistory::Clock::time_point now{};
    for (int i = 1; i <= 10; ++i)
        history.Add(now, i);

    // Ten adds into room for three leave 8, 9 and 10.
    ASSERT_EQ(history.Samples().size(), 3u);
    EXPECT_EQ(history.Samples().front().speed, 8);
    EXPECT_EQ(history.Latest(), 10);
}

// At 115200 baud the unit's "+045.2 MPH" lines come about 960 times a second.
TEST(SpeedHistory, HoldsAWholeMinuteAtTheFullLineRate)
{
    SpeedHistory history;
    const SpeedHistory::Clock::time_point start{};
    // 1'000'000 / 960 truncates to 1041 µs, so 57600 intervals span about 59.96 s; the first
    // sample surviving Age shows the default store holds that many samples and that span.
    const auto interval = std::chrono::microseconds(1'000'000 / 960);
    const int minute = 60 * 960;
    for (int i = 0; i <= minute; ++i)
        history.Add(start + i * interval, i);
    history.Age(start + minute * interval);

    EXPECT_EQ(history.Samples().front().speed, 0);
}

TEST(SpeedHistory, BetweenGivesTheSamplesFromTheFirstTimeUpToTheSecond)
{
    SpeedHistory history;
    const SpeedHistory::Clock::time_point start{};
    for (int i = 0; i < 5; ++i)
        history.Add(start + i * 1s, i);

    // Half-open: from 1 s up to but not including 3 s yields the samples at 1 s and 2 s.
    const auto [first, last] = history.Between(start + 1s, start + 3s);
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->speed, 1);
    EXPECT_EQ(std::next(first)->speed, 2);
}

TEST(SpeedHistory, AnEmptyHistoryHasNoLatestSpeed)
{
    EXPECT_EQ(SpeedHistory().Latest(), std::nullopt);
}

}  // namespace
}  // namespace qz5::services
