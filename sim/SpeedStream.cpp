#include "SpeedStream.h"

#include <algorithm>
#include <cstdio>

namespace qz5::sim {

void SpeedStream::nextVehicle()
{
    std::uniform_real_distribution<double> speed(18.0, 72.0);
    std::uniform_int_distribution<int> readings(3, 8);
    speed_ = speed(random_);
    direction_ = random_() % 3 == 0 ? '-' : '+';
    readingsLeft_ = readings(random_);
}

std::string SpeedStream::nextLine(std::string_view unit)
{
    if (readingsLeft_ == 0)
        nextVehicle();
    --readingsLeft_;
    std::uniform_real_distribution<double> drift(-0.6, 0.6);
    speed_ += drift(random_);
    char text[32];
    std::snprintf(text, sizeof text, "%c%05.1f %.*s", direction_, speed_, int(unit.size()), unit.data());
    return text;
}

std::chrono::milliseconds SpeedStream::pauseAfterLine() const
{
    return readingsLeft_ > 0 ? readingInterval_ : std::max(readingInterval_, vehicleGap_);
}

}  // namespace qz5::sim
