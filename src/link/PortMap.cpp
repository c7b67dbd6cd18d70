/*
 * Builds the Linux COM-number-to-device map. Explicit entries claim their numbers first; then
 * device nodes found under devRoot fill the lowest free numbers, one family after another.
 */
#include "link/PortMap.h"

#include <sys/stat.h>

namespace qz5::link {

namespace {

bool Exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// The device families in the order their members take the free COM numbers.
constexpr const char* kScannedFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};

}  // namespace

PortMap::PortMap(const std::map<std::string, std::string>& explicitEntries,
                 const std::string& devRoot)
{
    for (const auto& [name, device] : explicitEntries) {
        // Names outside COM1...COM16 are dropped.
        if (const auto number = PortNumber(name))
            devices_[*number] = device;
    }
    int next = 1;
    const auto nextFree = [&] {
        while (devices_.contains(next))
            ++next;
        return next;
    };
    for (const char* family : kScannedFamilies) {
        // nextFree also sets next to the number being assigned. Example: COM1 is explicit, ttyS0
        // and ttyS1 exist, ttyS2 does not. Then ttyS0 gets COM2, ttyS1 gets COM3, and ttyUSB0
        // would get COM4. Scanning ends once no number up to 16 is free.
        for (int index = 0; nextFree() <= kPortCount; ++index) {
            const std::string device = devRoot + "/" + family + std::to_string(index);
            if (!Exists(device))
                break;
            devices_[next] = device;
        }
    }
}

}  // namespace qz5::link
