#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz5::link {

// Maps the names of the Port list ("COM1" ... "COM16") to device paths.
// Precedence: an explicit entry (the `ports` group of the settings store) for that name; then the
// serial devices found on the machine. On Linux they are assigned as Wine does: /dev/ttyS0,
// /dev/ttyS1, ... then /dev/ttyUSB0, ... then /dev/ttyACM0, ..., each scan stopping at the first
// missing number, to the COM numbers that have no explicit entry, in order. On Windows the system
// names its ports (HARDWARE\DEVICEMAP\SERIALCOMM): COMn maps to \\.\COMn when the system has it.
class PortMap {
public:
    static constexpr int kPortCount = 16;

    // explicitEntries: COM name (matched without regard to case) -> device path.
    // devRoot lets tests scan a folder of their own instead of /dev (Linux).
    explicit PortMap(const std::map<std::string, std::string>& explicitEntries,
                     const std::string& devRoot = "/dev");

    // The device of "COMn", or nothing when no device is mapped to it.
    std::optional<std::string> DeviceFor(const std::string& portName) const;

    // What the list shows of the device of "COMn": the system's own name of it where the system
    // gives one (Windows: "\\Device\\Serial0"), its path otherwise.
    std::optional<std::string> ShownDeviceFor(const std::string& portName) const;

    // Names of the list, "COM1" ... "COM16".
    static std::vector<std::string> PortNames();

    // The number n of a name "COMn" (any case) with n in 1 ... kPortCount.
    static std::optional<int> PortNumber(std::string_view name);

private:
    std::map<int, std::string> devices_;      // COM number -> device path
    std::map<int, std::string> systemNames_;  // COM number -> the system's name of its device
};

}  // namespace qz5::link
