/*
 * Checks FrameCommand against a table: with no serial the line goes out unchanged and echoes after
 * ">" without its terminator; with a serial the text loses its "\n" or "\r" and is sent as
 * "(serial, text)" plus a newline, so "\r" with "17" becomes "(17, )\n".
 */
#include "link/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qz5::link {
namespace {

TEST(FrameCommand, AddressesTheLineWhenASerialIsInForce)
{
    struct Case {
        std::string line;
        std::optional<std::string> serial;
        std::string wire;
        std::string echo;
    };
    const std::vector<Case> cases = {
        {"OK\n", std::nullopt, "OK\n", ">OK"},
        {"Log Status\r", std::nullopt, "Log Status\r", ">Log Status"},
        {"\r", std::nullopt, "\r", ">"},
        {"Stop\n", "1234", "(1234, Stop)\n", ">(1234, Stop)"},
        {"Log Status\r", "17", "(17, Log Status)\n", ">(17, Log Status)"},
        {"\r", "17", "(17, )\n", ">(17, )"},
        {"Custom Protocol: \n", "x y", "(x y, Custom Protocol: )\n", ">(x y, Custom Protocol: )"},
    };
    for (const Case& c : cases) {
        // The trace names both the line and the serial, or "none", so a failing row can be told
        // apart.
        SCOPED_TRACE(c.line + " / " + c.serial.value_or("none"));
        const FramedCommand framed = FrameCommand(c.line, c.serial);
        EXPECT_EQ(framed.wire, c.wire);
        EXPECT_EQ(framed.echo, c.echo);
    }
}

}  // namespace
}  // namespace qz5::link
