#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace qz5::sim {

// The unit's real-time clock: set to a calendar time, it runs on from there.
class UnitClock {
public:
    UnitClock();

    // "YYYY/MM/DD hh:mm:ss", as the unit writes it.
    std::string text() const;

    // Sets the clock from "Y, M, D, h, m, s"; false (clock unchanged) for any other text or an
    // impossible date or time.
    bool set(std::string_view fields);

private:
    std::chrono::sys_seconds setTo_;
    std::chrono::steady_clock::time_point setAt_;
};

}  // namespace qz5::sim
