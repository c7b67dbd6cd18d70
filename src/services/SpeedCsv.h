#pragma once

#include "services/SpeedHistory.h"

#include <chrono>
#include <string>

namespace qz5::services {

// Readings as CSV text, the same in every locale: the header "time,speed" and one row a reading,
// the time in UTC as ISO 8601 with milliseconds ("2026-12-13T07:17:00.123Z") and the speed as the
// shortest number text that reads back as the same value ("45.2", "-31"). `steadyNow` and
// `wallNow` are one moment on the two clocks, which places the readings' steady times in the day.
std::string SpeedCsv(SpeedHistory::Iterator first, SpeedHistory::Iterator last,
                     SpeedHistory::Clock::time_point steadyNow, std::chrono::system_clock::time_point wallNow);

}  // namespace qz5::services
