/*
 * Maps the speed history onto plot columns on a grid fixed to the clock and chooses the speed
 * axis. ColumnGrid converts between time points and column indexes. Decimate uses StartOf to get a
 * column range's samples from SpeedHistory::Between, and ColumnAt to place each sample in its
 * column, keeping the lowest and highest speed there. SpeedRangeFor then spans those extremes,
 * together with 0 and 10, in NiceStep steps.
 */
#include "services/SpeedColumns.h"

#include <algorithm>
#include <cmath>

namespace qz5::services {

namespace {

constexpr double kLowestTopSpeed = 10;
constexpr double kStepsWanted = 5;

// The step of 1, 2 or 5 times a power of ten that cuts `extent` into about kStepsWanted steps.
double NiceStep(double extent)
{
    // For example, an extent of 10 gives rough 2 and power 1, so the step is 2. An extent of 37
    // gives rough 7.4, which is above 5, so the step is 10.
    const double rough = extent / kStepsWanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power)
            return factor * power;
    return 10 * power;
}

}  // namespace

ColumnGrid::ColumnGrid(std::chrono::milliseconds span, int columns)
    : columns_(std::max(1, columns)), width_(std::max<Clock::duration>(Clock::duration(1), span / columns_))
{
}

std::int64_t ColumnGrid::ColumnAt(Clock::time_point at) const
{
    const std::int64_t ticks = at.time_since_epoch().count();
    const std::int64_t width = width_.count();
    // For example, ticks -1 with width 10 gives (-1-10+1)/10 = -1, not 0.
    return ticks >= 0 ? ticks / width : (ticks - width + 1) / width;  // rounded down
}

ColumnGrid::Clock::time_point ColumnGrid::StartOf(std::int64_t column) const
{
    return Clock::time_point(column * width_);
}

std::vector<SpeedColumn> Decimate(const SpeedHistory& history, const ColumnGrid& grid, std::int64_t first,
                                  std::int64_t last)
{
    // When last < first the vector is empty, and the search below finds no samples either.
    std::vector<SpeedColumn> columns(std::size_t(std::max<std::int64_t>(0, last - first + 1)));
    const auto [begin, end] = history.Between(grid.StartOf(first), grid.StartOf(last + 1));
    for (auto sample = begin; sample != end; ++sample) {
        SpeedColumn& column = columns[std::size_t(grid.ColumnAt(sample->at) - first)];
        // A column's first reading sets both low and high.
        column.low = column.readings == 0 ? sample->speed : std::min(column.low, sample->speed);
        column.high = column.readings == 0 ? sample->speed : std::max(column.high, sample->speed);
        ++column.readings;
    }
    return columns;
}

SpeedRange SpeedRangeFor(const std::vector<SpeedColumn>& columns)
{
    double low = 0;
    double high = kLowestTopSpeed;
    for (const SpeedColumn& column : columns) {
        if (column.readings == 0)
            continue;
        low = std::min(low, column.low);
        high = std::max(high, column.high);
    }
    const double step = NiceStep(high - low);
    // For example, readings reaching 37 give step 10 and the axis {0, 40, 10}, while readings
    // within 0 to 10 give {0, 10, 2}.
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

}  // namespace qz5::services
