#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/LinuxDevice.h"

namespace qz5::link {

// The step at which opening a device failed, with the system's error number.
struct OpenFailure {
    enum class Step { Open, NotATerminal, ExclusiveUse, Rate };
    Step step = Step::Open;
    int error = 0;
};

// Why a connect attempt failed, in words a technician can act on, and whether something has to be
// done outside the window (plug in, permissions, another program) before another attempt can work.
struct ConnectProblem {
    std::string why;
    bool mustActElsewhere = true;
};

// The Output line that says why the device of `portName` could not be opened, in words a
// technician can act on: a missing device, a missing permission, another program holding it (by
// name where the system tells), a refused rate.
std::string DescribeOpenFailure(const OpenFailure& failure, std::string_view portName,
                                const std::string& devicePath, int lineRate);

// Whether opening failed because another program holds the device (on Windows also a refused
// access, which is what the system answers for a port held elsewhere).
bool HeldByAnotherProgram(const OpenFailure& failure);

// The line for a port name that maps to no device at all.
std::string DescribeUnmappedPort(std::string_view portName);

// The line for a permission denied on devicePath: which group to join, as the group that owns the
// node tells (when the system tells it), or that only an administrator can give access.
std::string DescribePermissionDenied(std::string_view portName, const std::string& devicePath,
                                     const std::optional<DeviceGroup>& group);

// The line for a unit that did not answer the stop-and-acknowledge handshake. `otherHolders` are
// the programs that have the device open besides this one: they may have taken the answer.
std::string DescribeNoHandshake(std::string_view portName, std::string_view baudText,
                                const std::vector<std::string>& otherHolders = {});

}  // namespace qz5::link
