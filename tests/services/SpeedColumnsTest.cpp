/*
 * Tests how a speed history is folded into chart columns and given a scale. ColumnGrid splits a
 * span into equal stretches counted from the clock's zero, so a moment always lands in the same
 * column. Decimate walks the history over a chosen run of those columns, keeping each column's
 * lowest and highest reading and its count. SpeedRangeFor then picks a low, high and step that
 * cover the columns' readings.
 */
#include "services/SpeedColumns.h"

#include <gtest/gtest.h>

namespace qz5::services {
namespace {

using namespace std::chrono_literals;

// The steady clock's zero, so each time below is an offset from it and column numbers count from
// it too.
const SpeedHistory::Clock::time_point kStart{};

TEST(Decimate, EachColumnKeepsTheLowestAndHighestReadingOfItsStretch)
{
    SpeedHistory history;
    // 60 s over 6 columns makes column 0 hold [0 s, 10 s) and column 1 hold [10 s, 20 s): the
    // readings at 1, 2 and 9 s give column 0 low -30 and high 45, 10 s opens column 1, and 35 s
    // falls in column 3.
    const ColumnGrid grid(60s, 6);  // 10 s a column
    history.Add(kStart + 1s, 40);
    history.Add(kStart + 2s, -30);
    history.Add(kStart + 9s, 45);
    history.Add(kStart + 10s, 50);  // the first moment of the next column
    history.Add(kStart + 35s, 20);

    // The last two arguments are the first and last column, both included: 0 to 5 yields six
    // columns.
    const std::vector<SpeedColumn> columns = Decimate(history, grid, 0, 5);

    ASSERT_EQ(columns.size(), 6u);
    const struct {
        double low, high;
        std::size_t readings;
    } expected[] = {{-30, 45, 3}, {50, 50, 1}, {0, 0, 0}, {20, 20, 1}, {0, 0, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].readings, expected[i].readings) << "column " << i;
        if (expected[i].readings > 0) {
            EXPECT_EQ(columns[i].low, expected[i].low) << "column " << i;
            EXPECT_EQ(columns[i].high, expected[i].high) << "column " << i;
        }
    }
}

TEST(Decimate, ReadingsOutsideTheColumnsAskedForAreLeftOut)
{
    SpeedHistory history;
    // 1 s columns with each reading equal to its second: asking for columns 3 to 5 keeps the
    // readings 3, 4 and 5 and drops 0 to 2 and 6 to 9.
    const ColumnGrid grid(60s, 60);
    for (int second = 0; second < 10; ++second)
        history.Add(kStart + second * 1s, second);

    const std::vector<SpeedColumn> columns = Decimate(history, grid, 3, 5);

    ASSERT_EQ(columns.size(), 3u);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].readings, 1u);
        EXPECT_EQ(columns[i].low, double(3 + i));
    }
}

// A column's stretch is fixed to the clock: it holds the same readings whenever it is asked for.
TEST(ColumnGrid, ColumnsLieOnTheClockNotOnTheMomentAsked)
{
    const ColumnGrid grid(60s, 600);  // 100 ms a column
    // 1 s over 100 ms columns is column 10, and 1.099 s still is; 1.1 s starts column 11, and 1 ms
    // before the zero gives -1, so the index rounds down, not toward zero.
    EXPECT_EQ(grid.ColumnAt(kStart + 1s), 10);
    EXPECT_EQ(grid.ColumnAt(kStart + 1s + 99ms), 10);
    EXPECT_EQ(grid.ColumnAt(kStart + 1s + 100ms), 11);
    EXPECT_EQ(grid.ColumnAt(kStart - 1ms), -1);
    EXPECT_EQ(grid.StartOf(11), kStart + 1100ms);
}

TEST(SpeedRangeFor, TakesInZeroAndTenAndRoundsToWholeSteps)
{
    const struct {
        std::vector<SpeedColumn> columns;
        SpeedRange range;
    } cases[] = {
        {{}, {0, 10, 2}},
        {{{3, 4, 2}}, {0, 10, 2}},
        {{{45.2, 72, 5}, {}}, {0, 80, 20}},
        {{{-31, 55, 2}}, {-40, 60, 20}},
        {{{0, 2006, 1}}, {0, 2500, 500}},
    };
    // Every expected range takes in 0 and 10 and ends on multiples of its step, e.g. -31 to 55
    // widens to -40 to 60 in steps of 20, and 0 to 2006 to 0 to 2500 in steps of 500.
    for (const auto& c : cases) {
        const SpeedRange range = SpeedRangeFor(c.columns);
        EXPECT_EQ(range, c.range) << range.low << " " << range.high << " " << range.step;
    }
}

}  // namespace
}  // namespace qz5::services
