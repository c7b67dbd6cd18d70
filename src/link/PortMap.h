#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qz5::link {

// Maps the names of the Port list ("COM1" ... "COM16") to device paths.
// Precedence: an explicit entry (the `ports` group of the settings store) for that name; then the
// serial devices found on the machine, assigned as Wine does: /dev/ttyS0, /dev/ttyS1, ... then
// /dev/ttyUSB0, ... then /dev/ttyACM0, ..., each scan stopping at the first missing number, to the
// COM numbers that have no explicit entry, in order.
class PortMap {
public:
    static constexpr int kPortCount = 16;

    // explicitEntries: COM name (matched without regard to case) -> device path.
    // devRoot lets tests scan a folder of their own instead of /dev.
    explicit PortMap(const std::map<std::string, std::string>& explicitEntries,
                     const std::string& devRoot = "/dev");

    // The device of "COMn", or nothing when no device is mapped to it.
    std::optional<std::string> DeviceFor(const std::string& portName) const;

    // Names of the list, "COM1" ... "COM16".
    static std::vector<std::string> PortNames();

private:
    std::map<int, std::string> devices_;  // COM number -> device path
};

}  // namespace qz5::link
