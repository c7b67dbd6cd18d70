#pragma once

#include <stop_token>
#include <string>
#include <vector>

namespace qz5::link {

// A port of the scan: its name in the Port list and the device it maps to.
struct ScanPort {
    std::string portName;
    std::string devicePath;
};

// A unit that answered the handshake.
struct FoundUnit {
    std::string portName;
    int rate = 0;
    std::string serialNumber;
    std::string productCode;
    bool operator==(const FoundUnit&) const = default;
};

// What a scan tells while it runs; called on the scanning thread.
class FinderView {
public:
    virtual ~FinderView() = default;
    // `done` of `total` attempts are over; the next one tries portName at rate.
    virtual void Trying(const std::string& portName, int rate, int done, int total) = 0;
    virtual void Found(const FoundUnit& unit) = 0;
    // Another program holds the device or has it open: it is skipped, nothing is written to it.
    virtual void InUse(const std::string& portName) = 0;
};

// The usual rates of the unit, tried in this order.
std::vector<int> UsualRates();

// Tries every port at every rate: opens it for exclusive use, runs the connect handshake, reads the
// identity, tells the unit to resume its output and closes the port. A device that another program
// holds, or merely has open, is skipped at once, with nothing written to it. A stop request ends the scan between two steps and wakes a read in
// progress. Returns once the scan is over or stopped.
void FindUnits(const std::vector<ScanPort>& ports, const std::vector<int>& rates, FinderView& view,
               std::stop_token stop);

}  // namespace qz5::link
