#pragma once

namespace qz5::link {

// Sets both directions of the open tty fd to lineRate, any rate the driver accepts, through the
// Linux termios2 call (BOTHER). Leaves every other line setting as it is.
bool SetAnyLineRate(int fd, int lineRate);

}  // namespace qz5::link
