#include "link/PortProblem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qz5::link {

namespace {

namespace fs = std::filesystem;

std::string Named(std::string_view portName, const std::string& devicePath)
{
    return devicePath + " (" + std::string(portName) + ")";
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string InUse(std::string_view portName, const std::string& devicePath)
{
    const std::vector<std::string> holders = ProgramsUsing(devicePath);
    std::string line = Named(portName, devicePath) + " is in use by another program";
    if (!holders.empty())
        line += ": " + Joined(holders);
    return line + ". Close it there, then connect again.";
}

std::string OpenRefused(const OpenFailure& failure, std::string_view portName, const std::string& devicePath)
{
    switch (failure.error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "No device behind " + std::string(portName) + ": it maps to " + devicePath +
               ", which is not there. Plug the adapter in, or map " + std::string(portName) +
               " to its device in the [ports] group of the settings file.";
    case EACCES:
    case EPERM:
        return "Permission denied on " + Named(portName, devicePath) +
               ": add the user to the dialout group (sudo adduser $USER dialout), then log in again.";
    case EBUSY:
        return InUse(portName, devicePath);
    default:
        return "Cannot open " + Named(portName, devicePath) + ": " + std::strerror(failure.error) + ".";
    }
}

}  // namespace

std::string DescribeOpenFailure(const OpenFailure& failure, std::string_view portName,
                                const std::string& devicePath, int lineRate)
{
    switch (failure.step) {
    case OpenFailure::Step::Open:
        return OpenRefused(failure, portName, devicePath);
    case OpenFailure::Step::NotATerminal:
        return Named(portName, devicePath) + " is not a serial device.";
    case OpenFailure::Step::ExclusiveUse:
        return InUse(portName, devicePath);
    case OpenFailure::Step::Rate:
        return "The rate " + std::to_string(lineRate) + " cannot be set on " + Named(portName, devicePath) +
               ": " + std::strerror(failure.error) + ". Type a rate that the adapter supports.";
    }
    return {};
}

std::string DescribeUnmappedPort(std::string_view portName)
{
    return std::string(portName) + " maps to no device on this machine: plug the adapter in, or map " +
           std::string(portName) + " to its device in the [ports] group of the settings file.";
}

std::string DescribeNoHandshake(std::string_view portName, std::string_view baudText)
{
    return "The unit on " + std::string(portName) + " did not answer the handshake at " + std::string(baudText) +
           " baud: check the rate and the cable.";
}

std::vector<std::string> ProgramsUsing(const std::string& devicePath)
{
    std::error_code error;
    const fs::path device = fs::canonical(devicePath, error);
    if (error)
        return {};
    std::vector<std::string> programs;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;  // another user's process, or one that has just ended
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            if (fs::read_symlink(fd.path(), gone) != device)
                continue;
            std::string name;
            std::getline(std::ifstream(process.path() / "comm"), name);
            programs.push_back(name + " (pid " + pid + ")");
            break;
        }
    }
    return programs;
}

}  // namespace qz5::link
