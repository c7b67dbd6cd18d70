#pragma once

#include <chrono>
#include <random>
#include <string>
#include <string_view>

namespace qz5::sim {

// The speeds a unit beside a road reports: each passing vehicle gives a few readings that drift a
// little, "+" for approaching and "-" for receding traffic, e.g. "+045.2 MPH".
class SpeedStream {
public:
    SpeedStream(std::chrono::milliseconds readingInterval, std::chrono::milliseconds vehicleGap)
        : readingInterval_(readingInterval), vehicleGap_(vehicleGap) {}

    std::string nextLine(std::string_view unit);

    // How long after the line just given the next one is due.
    std::chrono::milliseconds pauseAfterLine() const;

private:
    std::chrono::milliseconds readingInterval_;
    std::chrono::milliseconds vehicleGap_;
    std::minstd_rand random_{20061023};
    double speed_ = 0;
    char direction_ = '+';
    int readingsLeft_ = 0;

    void nextVehicle();
};

}  // namespace qz5::sim
