#pragma once

#include <random>
#include <string>
#include <string_view>

namespace qz5::sim {

// The speeds a unit beside a road reports: each passing vehicle gives a few readings that drift a
// little, "+" for approaching and "-" for receding traffic, e.g. "+045.2 MPH".
class SpeedStream {
public:
    std::string nextLine(std::string_view unit);

private:
    std::minstd_rand random_{20061023};
    double speed_ = 0;
    char direction_ = '+';
    int readingsLeft_ = 0;

    void nextVehicle();
};

}  // namespace qz5::sim
