/*
 * Keeps the simulated clock as a calendar time plus the steady-clock instant at which it was set.
 * text adds the elapsed steady time to the set value. set replaces both only after all six fields
 * parse and validate, so a failed set leaves the clock running as before.
 */
#include "UnitClock.h"

#include "Numbers.h"

#include <array>
#include <cstdio>

namespace qz5::sim {

using namespace std::chrono;

namespace {

// The date the unit left the factory with.
constexpr sys_seconds factoryTime = sys_days{year{2006} / 10 / 23} + hours{14} + minutes{5} + seconds{9};

}  // namespace

UnitClock::UnitClock() : setTo_(factoryTime), setAt_(steady_clock::now()) {}

std::string UnitClock::text() const
{
    // Steady time keeps a change to the host's wall clock from moving the unit's clock; elapsed
    // time is truncated to whole seconds.
    const sys_seconds now = setTo_ + duration_cast<seconds>(steady_clock::now() - setAt_);
    const sys_days day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02ld:%02ld:%02ld", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                  long(time.minutes().count()), long(time.seconds().count()));
    return text;
}

bool UnitClock::set(std::string_view fields)
{
    std::array<long, 6> value{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::size_t comma = fields.find(',');
        const auto number = wholeNumber(trimmed(fields.substr(0, comma)));
        // Only the last field may lack a following comma, so five fields or a seventh field both
        // fail.
        if (!number || (comma == std::string_view::npos) != (i == value.size() - 1))
            return false;
        value[i] = *number;
        fields.remove_prefix(comma == std::string_view::npos ? fields.size() : comma + 1);
    }
    const year_month_day date{year{int(value[0])}, month{unsigned(value[1])}, day{unsigned(value[2])}};
    if (value[0] < 1 || value[0] > 9999 || !date.ok() || value[3] < 0 || value[3] > 23 ||
        value[4] < 0 || value[4] > 59 || value[5] < 0 || value[5] > 59)
        return false;
    setTo_ = sys_days{date} + hours{value[3]} + minutes{value[4]} + seconds{value[5]};
    setAt_ = steady_clock::now();
    return true;
}

}  // namespace qz5::sim
