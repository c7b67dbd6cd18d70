#include "link/PortMap.h"

#include <charconv>
#include <cctype>
#include <string_view>

#include <sys/stat.h>

namespace qz5::link {

namespace {

// The number n of a name "COMn" (any case) with n in 1 ... kPortCount.
std::optional<int> PortNumber(std::string_view name)
{
    constexpr std::string_view prefix = "com";
    if (name.size() <= prefix.size())
        return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i])
            return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    if (digits.starts_with('0'))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size() || number < 1
        || number > PortMap::kPortCount)
        return std::nullopt;
    return number;
}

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
        for (int index = 0; nextFree() <= kPortCount; ++index) {
            const std::string device = devRoot + "/" + family + std::to_string(index);
            if (!Exists(device))
                break;
            devices_[next] = device;
        }
    }
}

std::optional<std::string> PortMap::DeviceFor(const std::string& portName) const
{
    const auto number = PortNumber(portName);
    if (!number)
        return std::nullopt;
    const auto found = devices_.find(*number);
    if (found == devices_.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> PortMap::PortNames()
{
    std::vector<std::string> names;
    for (int number = 1; number <= kPortCount; ++number)
        names.push_back("COM" + std::to_string(number));
    return names;
}

}  // namespace qz5::link
