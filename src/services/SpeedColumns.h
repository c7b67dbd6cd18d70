#pragma once

#include "services/SpeedHistory.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz5::services {

// One pixel column of the plot: the lowest and the highest speed read in its stretch of time. The
// plot draws a mark at each, so a column costs the same however many readings fall into it.
struct SpeedColumn {
    double low = 0;
    double high = 0;
    std::size_t readings = 0;
};

// The plot's pixel columns on the clock: the shown span cut into equal stretches on a grid fixed to
// the clock, so that a stretch that has passed never changes and the plot moves by whole columns.
class ColumnGrid {
public:
    using Clock = SpeedHistory::Clock;

    ColumnGrid(std::chrono::milliseconds span, int columns);

    int Columns() const { return columns_; }
    // The column whose stretch holds `at`.
    std::int64_t ColumnAt(Clock::time_point at) const;
    Clock::time_point StartOf(std::int64_t column) const;

private:
    int columns_;
    Clock::duration width_;
};

// The columns `first` to `last` (both included) of the grid, each with the lowest and highest
// speed the history holds for its stretch.
std::vector<SpeedColumn> Decimate(const SpeedHistory& history, const ColumnGrid& grid, std::int64_t first,
                                  std::int64_t last);

// The speed axis: from `low` to `high` in steps of `step` (1, 2 or 5 times a power of ten), taking
// in 0 and at least 10, so that the axis moves only when a reading leaves its range.
struct SpeedRange {
    double low = 0;
    double high = 10;
    double step = 2;
    bool operator==(const SpeedRange&) const = default;
};
SpeedRange SpeedRangeFor(const std::vector<SpeedColumn>& columns);

}  // namespace qz5::services
