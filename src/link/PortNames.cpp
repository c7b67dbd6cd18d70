// The parts of the port map that both platforms share.
#include "link/PortMap.h"

#include <cctype>
#include <charconv>

namespace qz5::link {

std::optional<int> PortMap::PortNumber(std::string_view name)
{
    constexpr std::string_view prefix = "com";
    // At least one character must follow "com".
    if (name.size() <= prefix.size())
        return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i])
            return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    // A leading zero is rejected, so "COM01" and "COM0" map to nothing.
    if (digits.starts_with('0'))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest must be digits within 1...16. Examples: "com7" gives 7, "COM17" and "COM3x"
    // give nothing, and "COM-2" parses but fails the range test.
    if (error != std::errc{} || end != digits.data() + digits.size() || number < 1
        || number > PortMap::kPortCount)
        return std::nullopt;
    return number;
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

std::optional<std::string> PortMap::ShownDeviceFor(const std::string& portName) const
{
    const auto number = PortNumber(portName);
    // systemNames_ is filled only where the system names its ports. Otherwise, and for names that
    // do not parse, this falls back to DeviceFor.
    const auto name = number ? systemNames_.find(*number) : systemNames_.end();
    return name != systemNames_.end() ? name->second : DeviceFor(portName);
}

}  // namespace qz5::link
