/*
 * Builds a command line's wire bytes and Output echo, addressing it to the unit's serial number
 * when one is set.
 */
#include "link/CommandLine.h"

namespace qz5::link {

FramedCommand FrameCommand(std::string_view line, const std::optional<std::string>& serial)
{
    // Drops the one-character terminator, so "Log Test\n" gives "Log Test"; an empty line is kept
    // as is rather than shortened by one.
    const std::string_view command = line.empty() ? line : line.substr(0, line.size() - 1);
    if (serial) {
        std::string addressed = "(" + *serial + ", " + std::string(command) + ")";
        return {addressed + "\n", ">" + addressed};
    }
    return {std::string(line), ">" + std::string(command)};
}

}  // namespace qz5::link
