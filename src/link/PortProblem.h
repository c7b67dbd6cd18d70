#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz5::link {

// The step at which opening a device failed, with the system's error number.
struct OpenFailure {
    enum class Step { Open, NotATerminal, ExclusiveUse, Rate };
    Step step = Step::Open;
    int error = 0;
};

// The Output line that says why the device of `portName` could not be opened, in words a
// technician can act on: a missing device, a missing permission, another program holding it (by
// name where the system tells), a refused rate.
std::string DescribeOpenFailure(const OpenFailure& failure, std::string_view portName,
                                const std::string& devicePath, int lineRate);

// The line for a port name that maps to no device at all.
std::string DescribeUnmappedPort(std::string_view portName);

// The line for a unit that did not answer the stop-and-acknowledge handshake.
std::string DescribeNoHandshake(std::string_view portName, std::string_view baudText);

// The programs that hold devicePath open, as "name (pid N)", as far as /proc shows them.
std::vector<std::string> ProgramsUsing(const std::string& devicePath);

}  // namespace qz5::link
