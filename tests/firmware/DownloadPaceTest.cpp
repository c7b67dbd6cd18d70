// The pace the programming window shows: records per second so far and the time left, weighed by
// the sizes of the records still to send.

#include "firmware/DownloadPace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;

// Records of the given text sizes.
RecordList ListOf(const std::vector<std::size_t>& sizes)
{
    RecordList records;
    for (const std::size_t size : sizes)
        std::string(size, 'S').copy(records.Append(size), size);
    return records;
}

struct PaceCase {
    const char* name;
    std::vector<std::size_t> sizes;
    int recordNumber;
    std::chrono::milliseconds elapsed;
    double recordsPerSecond;
    long long secondsLeft;
};

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, FollowsTheBytesStillToSend)
{
    const PaceCase& c = GetParam();
    const auto pace = EstimatePace(ListOf(c.sizes), c.recordNumber, c.elapsed);
    ASSERT_TRUE(pace.has_value());
    EXPECT_DOUBLE_EQ(pace->recordsPerSecond, c.recordsPerSecond);
    EXPECT_EQ(pace->timeLeft.count(), c.secondsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, Pace,
    ::testing::Values(
        // 2 of 4 equal records in 10 s: 10 s more.
        PaceCase{"EqualRecords", {100, 100, 100, 100}, 3, 10s, 0.2, 10},
        // 1 short record done in 1 s; the long ones left take as long as their bytes say.
        PaceCase{"LongRecordsLeft", {10, 100, 100}, 2, 1s, 1.0, 20},
        PaceCase{"ShortRecordsLeft", {100, 10, 10}, 2, 1s, 1.0, 1},
        // A part of a second left counts as a whole one.
        PaceCase{"RoundsUp", {100, 100, 1}, 3, 1000ms, 2.0, 1},
        // While the last record is sent, only it is left.
        PaceCase{"LastRecord", {50, 50, 50}, 3, 2s, 1.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pace, NeedsADoneRecordAndTimePassed)
{
    const RecordList records = ListOf({5, 5});
    EXPECT_FALSE(EstimatePace(records, 1, 5s).has_value());
    EXPECT_FALSE(EstimatePace(records, 0, 5s).has_value());
    EXPECT_FALSE(EstimatePace(records, 2, 0s).has_value());
    EXPECT_TRUE(EstimatePace(records, 2, 1ms).has_value());
}

TEST(Pace, Text)
{
    EXPECT_EQ(PaceText({850.4, 65s}), "850 records/s, 1:05 left");
    EXPECT_EQ(PaceText({0.5, 3725s}), "0 records/s, 62:05 left");
    EXPECT_EQ(PaceText({12, 0s}), "12 records/s, 0:00 left");
}

}  // namespace
}  // namespace qz5::firmware
