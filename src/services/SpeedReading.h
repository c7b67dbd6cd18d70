#pragma once

#include <optional>
#include <string_view>

namespace qz5::services {

// The speed of a line of the unit's speed output, which holds nothing but the reading: an optional
// direction sign, up to six digits with at most one point and digits after it, and optionally one
// blank and the speed unit ("+045.2 MPH", "-031.0 KPH" for a receding vehicle, "045.2"). Every other line,
// such as the answers to commands ("Log Free: 510", the clock's "2006/10/23 14:05:09", "OK"), is no
// reading and gives nothing.
std::optional<double> SpeedReading(std::string_view line);

}  // namespace qz5::services
