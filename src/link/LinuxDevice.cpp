/*
 * Finds which processes hold a serial device node open, and which group owns the node and what
 * that means for the current user. LinuxProgramsUsing resolves the device to its canonical path
 * and compares it with the target of every descriptor link under /proc/<pid>/fd. LinuxDeviceGroup
 * stats the node and uses the two anonymous helpers to tell a group in the account's database
 * entry apart from one this process already carries. On other platforms both functions return
 * empty results.
 */
#include "link/LinuxDevice.h"

#if defined(__linux__)

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qz5::link {

namespace {

namespace fs = std::filesystem;

// True when the effective group or any supplementary group of this process is `group`. The first
// getgroups call only counts the groups; if the second call fails, the answer is false.
bool SessionHasGroup(gid_t group)
{
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) != count)
        return false;
    return ::getegid() == group || std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether the group database lists this user's account in the group.
bool AccountInGroup(gid_t group)
{
    // Uses the group database, not this process's groups, so it also sees a group the account
    // joined after this login began.
    const passwd* user = ::getpwuid(::getuid());
    if (!user)
        return false;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // When 64 slots are too few, getgrouplist returns -1 and writes the needed size into count, so
    // the vector is resized and the call repeated once.
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        groups.resize(std::size_t(count));
        if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(std::size_t(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}  // namespace

std::vector<std::string> LinuxProgramsUsing(const std::string& devicePath, Holders holders)
{
    std::error_code error;
    // Canonical form resolves symlinks such as /dev/serial/by-id links, so it matches the resolved
    // targets read from the fd links. A path that does not exist yields no holders.
    const fs::path device = fs::canonical(devicePath, error);
    if (error)
        return {};
    const std::string self = std::to_string(::getpid());
    std::vector<std::string> programs;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename();
        // Only numeric entries of /proc are processes; entries such as "self" or "net" are
        // skipped.
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (holders == Holders::OtherThanThisOne && pid == self)
            continue;
        std::error_code unreadable;  // another user's process, or one that has just ended
        // The error_code overload leaves the loop empty instead of throwing when fd cannot be
        // listed.
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            // A descriptor link that cannot be read gives an empty path, which never equals the
            // canonical device.
            if (fs::read_symlink(fd.path(), gone) != device)
                continue;
            std::string name;
            std::getline(std::ifstream(process.path() / "comm"), name);
            programs.push_back(name + " (pid " + pid + ")");
            // One entry per process, even if it holds the device through several descriptors.
            break;
        }
    }
    return programs;
}

std::optional<DeviceGroup> LinuxDeviceGroup(const std::string& devicePath)
{
    struct stat node {};
    if (::stat(devicePath.c_str(), &node) != 0)
        return std::nullopt;
    DeviceGroup owner;
    const ::group* entry = ::getgrgid(node.st_gid);
    // A gid with no database entry is shown as its number.
    owner.name = entry ? entry->gr_name : std::to_string(node.st_gid);
    owner.isRoot = node.st_gid == 0;
    // Both the group read and the group write bit must be set.
    owner.grantsReadWrite = (node.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    // Example: the account is listed in dialout, but this process's groups predate that, so a new
    // login is needed.
    owner.userMemberNotInSession = AccountInGroup(node.st_gid) && !SessionHasGroup(node.st_gid);
    return owner;
}

}  // namespace qz5::link

#else

namespace qz5::link {

std::vector<std::string> LinuxProgramsUsing(const std::string&, Holders)
{
    return {};
}

std::optional<DeviceGroup> LinuxDeviceGroup(const std::string&)
{
    return std::nullopt;
}

}  // namespace qz5::link

#endif
