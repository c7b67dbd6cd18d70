/*
 * Generates simulated speed lines. nextLine starts a new vehicle once the previous one's readings
 * are used up, then drifts the speed. pauseAfterLine reads the same counter, so it is meant to
 * follow nextLine.
 */
#include "SpeedStream.h"

#include <algorithm>

#include "Numbers.h"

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
    constexpr std::size_t kSpeedWidth = 5;  // zero-padded, as 045.3
    std::string speed = decimalText(speed_, 1);
    if (speed.size() < kSpeedWidth)
        speed.insert(0, kSpeedWidth - speed.size(), '0');
    return direction_ + speed + " " + std::string(unit);
}

std::chrono::milliseconds SpeedStream::pauseAfterLine() const
{
    // After a vehicle's last reading the pause is the longer of the interval and the gap, so 100
    // and 400 give 400.
    return readingsLeft_ > 0 ? readingInterval_ : std::max(readingInterval_, vehicleGap_);
}

}  // namespace qz5::sim
