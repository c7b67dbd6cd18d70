#include "services/SpeedHistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace qz5::services {
namespace {

using namespace std::chrono_literals;

TEST(FirstNumber, ReadsTheFirstNumberOfALine)
{
    const struct {
        std::string_view line;
        std::optional<double> number;
    } cases[] = {
        {"+045.2 MPH", 45.2},
        {"-031.0 KPH", -31.0},    // a receding vehicle
        {"D055.3AAA", 55.3},      // a letter before the digits is no sign
        {"*D12.5", 12.5},
        {"Log Entries: 2", 2.0},
        {"55. MPH", 55.0},        // a point without digits after it ends the number
        {"1.2.3", 1.2},
        {"OK", std::nullopt},
        {"", std::nullopt},
        {"--------", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstNumber(c.line), c.number) << c.line;
}

TEST(SpeedHistory, KeepsTheLastSpanOnlyOldestFirst)
{
    SpeedHistory history(60s, 100);
    const SpeedHistory::Clock::time_point start{};
    history.Add(start, 10);
    history.Add(start + 30s, 20);
    history.Add(start + 61s, 30);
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

    ASSERT_EQ(history.Samples().size(), 3u);
    EXPECT_EQ(history.Samples().front().speed, 8);
    EXPECT_EQ(history.Latest(), 10);
}

TEST(SpeedHistory, AnEmptyHistoryHasNoLatestSpeed)
{
    EXPECT_EQ(SpeedHistory().Latest(), std::nullopt);
}

}  // namespace
}  // namespace qz5::services
