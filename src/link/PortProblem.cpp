/*
 * Turns a Linux open failure into one line for the Output. The failed step picks the case, and for
 * a refused open the errno picks between a missing device, a permission problem, a busy device or
 * the system's own error text. The permission and busy cases ask LinuxDevice for the node's group
 * and for the processes that hold the node, so the line can name the group to join and the
 * holders. Named and Joined build the pieces shared by every message.
 */
#include "link/PortProblem.h"

#include <cerrno>
#include <cstring>

namespace qz5::link {

namespace {

// Path first, then port, for example "/dev/ttyUSB0 (COM3)".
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
    // Uses the default Holders::AnyProgram, so this process is listed too if it holds the device.
    const std::vector<std::string> holders = LinuxProgramsUsing(devicePath);
    std::string line = Named(portName, devicePath) + " is in use by another program";
    if (!holders.empty())
        line += ": " + Joined(holders);
    return line + ". Close it there, then connect again.";
}

std::string OpenRefused(const OpenFailure& failure, std::string_view portName, const std::string& devicePath)
{
    switch (failure.error) {
    // Each of these three errno values is read as no device behind the path.
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "No device behind " + std::string(portName) + ": it maps to " + devicePath +
               ", which is not there. Plug the adapter in, or map " + std::string(portName) +
               " to its device in the [ports] group of the settings file.";
    case EACCES:
    case EPERM:
        return DescribePermissionDenied(portName, devicePath, LinuxDeviceGroup(devicePath));
    case EBUSY:
        return InUse(portName, devicePath);
    default:
        return "Cannot open " + Named(portName, devicePath) + ": " + std::strerror(failure.error) + ".";
    }
}

}  // namespace

bool HeldByAnotherProgram(const OpenFailure& failure)
{
    // EBUSY from open counts the same as a failed request for exclusive use.
    return failure.step == OpenFailure::Step::ExclusiveUse ||
           (failure.step == OpenFailure::Step::Open && failure.error == EBUSY);
}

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
    // Reached only for a step value outside the enum.
    return {};
}

std::string DescribeUnmappedPort(std::string_view portName)
{
    return std::string(portName) + " maps to no device on this machine: plug the adapter in, or map " +
           std::string(portName) + " to its device in the [ports] group of the settings file.";
}

std::string DescribePermissionDenied(std::string_view portName, const std::string& devicePath,
                                     const std::optional<DeviceGroup>& group)
{
    const std::string denied = "Permission denied on " + Named(portName, devicePath) + ": ";
    const std::string administrator = "an administrator has to give the user access (for instance with a udev "
                                      "rule that gives the device to the dialout group).";
    // Without stat data there is no group to name, so only an administrator can be suggested.
    if (!group)
        return denied + administrator;
    // The checks run from what the user cannot change to what the user can, and the first match
    // wins. Example: dialout with read-write bits, the account is a member but the session is not,
    // so the line asks for a new login.
    if (group->isRoot)
        return denied + "it belongs to the group root, which no user should join: " + administrator;
    if (!group->grantsReadWrite)
        return denied + "its group " + group->name + " may not read and write it: " + administrator;
    if (group->userMemberNotInSession)
        return denied + "the user is in the " + group->name +
               " group, but this login started before that: log out and in again.";
    return denied + "add the user to the " + group->name + " group (sudo adduser $USER " + group->name +
           "), then log in again.";
}

std::string DescribeNoHandshake(std::string_view portName, std::string_view baudText,
                                const std::vector<std::string>& otherHolders)
{
    const std::string noAnswer = "The unit on " + std::string(portName) + " did not answer the handshake at " +
                                 std::string(baudText) + " baud";
    // With no other holders, the rate or the cable are the remaining suspects.
    if (otherHolders.empty())
        return noAnswer + ": check the rate and the cable.";
    return noAnswer + ": the device is open in another program too, which may have taken the answer: " +
           Joined(otherHolders) + ". Close it there, then connect again.";
}

}  // namespace qz5::link
