#pragma once

// What a Linux system tells about a serial device node: who has it open (/proc) and which group
// may open it (its owner group and /etc/group). Linux only; elsewhere these know nothing.

#include <optional>
#include <string>
#include <vector>

namespace qz5::link {

// The programs that hold devicePath open, as "name (pid N)", as far as /proc shows them.
enum class Holders { AnyProgram, OtherThanThisOne };
std::vector<std::string> LinuxProgramsUsing(const std::string& devicePath, Holders holders = Holders::AnyProgram);

// The group that owns a device node, and what it means for the user of this program.
struct DeviceGroup {
    std::string name;                  // "dialout"; the number when the group has no name
    bool isRoot = false;               // group 0: only an administrator can give access
    bool grantsReadWrite = false;      // the node's mode lets its group read and write
    bool userMemberNotInSession = false;  // the account is in the group, this login is not yet
};
std::optional<DeviceGroup> LinuxDeviceGroup(const std::string& devicePath);

}  // namespace qz5::link
