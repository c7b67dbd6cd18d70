// The pace the programming window shows: records per second so far and the time left, weighed by
// the sizes of the records still to send.

#include "firmware/DownloadPace.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <optional>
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

void PrintTo(const PaceCase& testCase, std::ostream* out) { *out << testCase.name; }

class Pace : public ::testing::TestWithParam<PaceCase> {};

const std::chrono::steady_clock::time_point kStart{};

// The first record went out at kStart; record `recordNumber` goes out `elapsed` later.
std::optional<DownloadPace> PaceSinceTheFirstRecord(const RecordList& records, int recordNumber,
                                                    std::chrono::milliseconds elapsed)
{
    return EstimatePace(records, {1, kStart}, {recordNumber, kStart + elapsed});
}

TEST_P(Pace, FollowsTheBytesStillToSend)
{
    const PaceCase& c = GetParam();
    const auto pace = PaceSinceTheFirstRecord(ListOf(c.sizes), c.recordNumber, c.elapsed);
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
    testsupport::CaseName());

TEST(Pace, NeedsADoneRecordAndTimePassed)
{
    const RecordList records = ListOf({5, 5});
    EXPECT_FALSE(PaceSinceTheFirstRecord(records, 1, 5s).has_value());
    EXPECT_FALSE(PaceSinceTheFirstRecord(records, 0, 5s).has_value());
    EXPECT_FALSE(PaceSinceTheFirstRecord(records, 2, 0s).has_value());
    EXPECT_TRUE(PaceSinceTheFirstRecord(records, 2, 1ms).has_value());
}

// A header, 52 data records and an end record, 20 bytes each. The unit erases for 35 s before it
// accepts the first data record (record 2); then it takes 50 records a second.
TEST(PaceClock, LeavesOutTheEraseBeforeTheFirstDataRecordIsAccepted)
{
    RecordList records;
    for (int i = 0; i < 54; ++i) {
        const std::string text = (i == 0 ? "S0" : i == 53 ? "S9" : "S1") + std::string(18, '0');
        text.copy(records.Append(text.size()), text.size());
    }
    PaceClock clock(records);
    clock.Report({1, kStart});
    clock.Report({2, kStart + 10ms});
    clock.Report({3, kStart + 35s});  // the erase is over: record 2 accepted
    EXPECT_FALSE(clock.Pace().has_value()) << "no pace before a record is done after the first data record";
    clock.Report({13, kStart + 35s + 200ms});
    const auto pace = clock.Pace();
    ASSERT_TRUE(pace.has_value());
    EXPECT_DOUBLE_EQ(pace->recordsPerSecond, 50.0);
    EXPECT_EQ(pace->timeLeft.count(), 1);  // 42 records left at 50 a second
}

TEST(Pace, Text)
{
    EXPECT_EQ(PaceText({850.4, 65s}), "850 records/s, 1:05 left");
    EXPECT_EQ(PaceText({0.5, 3725s}), "0 records/s, 62:05 left");
    EXPECT_EQ(PaceText({12, 0s}), "12 records/s, 0:00 left");
}

}  // namespace
}  // namespace qz5::firmware
