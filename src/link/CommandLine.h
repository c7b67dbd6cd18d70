#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qz5::link {

// A command line as it goes on the wire and as it is echoed into the Output pane.
struct FramedCommand {
    std::string wire;  // the bytes written
    std::string echo;  // the Output line: ">" + the command without its terminator
};

// `line` is a complete command line including its one-character terminator ("\n", or "\r" from the
// console). With a serial number in force the line goes out addressed: "(" serial ", " command ")"
// and "\n", whatever the terminator handed in; otherwise unchanged.
FramedCommand FrameCommand(std::string_view line, const std::optional<std::string>& serial);

}  // namespace qz5::link
