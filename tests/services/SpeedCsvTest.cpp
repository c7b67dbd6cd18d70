/*
 * Checks SpeedCsv's text: a "time,speed" header, then one row per reading. Each row's steady-clock
 * time is placed on the wall clock by its distance from a paired steady and wall "now", written in
 * UTC to the millisecond, and the speed keeps a decimal point whatever the C locale.
 */
#include "services/SpeedCsv.h"

#include <gtest/gtest.h>

#include <clocale>

namespace qz5::services {
namespace {

using namespace std::chrono_literals;

TEST(SpeedCsv, OneRowAReadingWithItsUtcTimeAndAPointInTheSpeed)
{
    // A locale with a decimal comma, where the machine has one; the text must not change.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    SpeedHistory history;
    const SpeedHistory::Clock::time_point steadyNow{1000s};
    // 2026-12-13 07:17:00.500 UTC
    const std::chrono::system_clock::time_point wallNow{std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} +
                                                        7h + 17min + 500ms};
    // 61.25 s before the steady now becomes 61.25 s before the wall now in the first row.
    history.Add(steadyNow - 61s - 250ms, 45.2);
    history.Add(steadyNow - 1ms, -31);
    history.Add(steadyNow, 0.25);

    // From the clock's zero to one second past now takes in all three readings.
    const auto [first, last] = history.Between(SpeedHistory::Clock::time_point{}, steadyNow + 1s);
    EXPECT_EQ(SpeedCsv(first, last, steadyNow, wallNow),
              "time,speed\n"
              "2026-12-13T07:15:59.250Z,45.2\n"
              "2026-12-13T07:17:00.499Z,-31\n"
              "2026-12-13T07:17:00.500Z,0.25\n");
    // Back to "C" so later tests in the process do not run with a decimal comma.
    std::setlocale(LC_ALL, "C");
}

TEST(SpeedCsv, NoReadingsGiveTheHeaderOnly)
{
    SpeedHistory history;
    // An empty range gives only the header, even with both now values left at their defaults.
    EXPECT_EQ(SpeedCsv(history.Samples().begin(), history.Samples().end(), {}, {}), "time,speed\n");
}

}  // namespace
}  // namespace qz5::services
