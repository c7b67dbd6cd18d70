#include "services/SpeedReading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace qz5::services {
namespace {

// Lines as the unit writes them while it streams and while it answers commands.
TEST(SpeedReading, OnlyTheUnitsSpeedLinesAreReadings)
{
    const struct {
        std::string_view line;
        std::optional<double> speed;
    } cases[] = {
        {"+045.2 MPH", 45.2},
        {"-031.0 KPH", -31.0},  // a receding vehicle
        {"+012.7 MPS", 12.7},
        {"+101.9 FPS", 101.9},
        {"045.2", 45.2},        // a speed without its unit
        {"55", 55.0},
        // Answers to commands: numbers among words are no speeds.
        {"2006/10/23 14:05:09", std::nullopt},  // Time?
        {"Log Entries: 2", std::nullopt},       // Log Status
        {"Log Free: 510", std::nullopt},
        {"Log Test: entry 3 written", std::nullopt},
        {"Log 1: 2006/10/23 14:05:09 Power Up", std::nullopt},
        {"Serial Number: 1234", std::nullopt},
        {"Maximum Speed: 200.0", std::nullopt},
        {"Copyright (c) 2006 Tavrin", std::nullopt},
        {"OK", std::nullopt},
        {"REJECT", std::nullopt},
        {"--", std::nullopt},
        {"", std::nullopt},
        // Near misses of the speed form.
        {"+045.2 MPH OK", std::nullopt},
        {"+045.2 KNOTS", std::nullopt},
        {"+045.2  MPH", std::nullopt},
        {"+045.2MPH", std::nullopt},
        {"45.", std::nullopt},
        {".5", std::nullopt},
        {"+", std::nullopt},
        {"+-45", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+999999.9 MPH", 999999.9},
        {"+1000000 MPH", std::nullopt},  // no vehicle's speed: it would squash every reading flat
        {"2006 10 23", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeedReading(c.line), c.speed) << '"' << c.line << '"';
    EXPECT_EQ(SpeedReading("1." + std::string(400, '0') + "1"), 1.0);
    EXPECT_EQ(SpeedReading("0." + std::string(400, '0') + "1"), std::nullopt);  // beyond a double
}

}  // namespace
}  // namespace qz5::services
