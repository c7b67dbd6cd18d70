#pragma once

#include "UnitClock.h"

#include <string>
#include <string_view>
#include <vector>

namespace qz5::sim {

// What the unit keeps: its settings, serial number, clock and event log.
class UnitState {
public:
    UnitState(std::string serialNumber, int lineRate);

    // Report lines without line ends: "key: value", or "key:  value" for the speed limits.
    // longLine makes one of them longer than 260 bytes.
    std::vector<std::string> configurationReport(bool longLine) const;
    std::vector<std::string> identityReport() const;

    // A settings command "key: value"; false when the unit refuses it. The key is matched
    // without regard to letter case.
    bool set(std::string_view key, std::string_view value);

    void restoreDefaults();  // every setting but the serial number, baud rate and clock
    void clearFlash();       // factory state: defaults, serial number 0, empty log

    const std::string& value(std::string_view key) const;

    UnitClock clock;
    std::vector<std::string> log;

private:
    std::vector<std::string> values_;  // one per report row, in row order

    std::string line(std::size_t row) const;
};

}  // namespace qz5::sim
