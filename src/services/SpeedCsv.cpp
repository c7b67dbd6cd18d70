/*
 * Turns a run of history samples into CSV. Each steady-clock time is carried onto the wall clock
 * by its offset from steadyNow and written by UtcText; each speed is written by NumberText.
 */
#include "services/SpeedCsv.h"

#include <charconv>
#include <cstdio>

namespace qz5::services {

namespace {

using namespace std::chrono;

std::string UtcText(system_clock::time_point at)
{
    // Flooring to days and then taking what is left as hh_mm_ss splits the time into the UTC date
    // and the time of day, even before the epoch.
    const auto millisecondsSinceEpoch = floor<milliseconds>(at);
    const sys_days day = floor<days>(millisecondsSinceEpoch);
    const year_month_day date{day};
    const hh_mm_ss time{millisecondsSinceEpoch - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                  long(time.minutes().count()), long(time.seconds().count()), long(time.subseconds().count()));
    return text;
}

std::string NumberText(double value)
{
    char text[32];
    // to_chars with no format gives the shortest text that reads back as the same value,
    // independent of the locale.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string SpeedCsv(SpeedHistory::Iterator first, SpeedHistory::Iterator last,
                     SpeedHistory::Clock::time_point steadyNow, system_clock::time_point wallNow)
{
    std::string csv = "time,speed\n";
    for (auto sample = first; sample != last; ++sample) {
        // For example, a sample 2.5 s before steadyNow is written as wallNow minus 2.5 s.
        const auto wall = wallNow + duration_cast<system_clock::duration>(sample->at - steadyNow);
        csv += UtcText(wall) + ',' + NumberText(sample->speed) + '\n';
    }
    return csv;
}

}  // namespace qz5::services
