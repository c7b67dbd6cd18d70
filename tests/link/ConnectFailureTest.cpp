// A failed connect says why, in the Output pane: each fault of the device or the line, made real
// on this machine where it can be, against the simulated unit on a pseudo-terminal.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "LinkTestSupport.h"
#include "SimulatedUnit.h"
#include "link/Link.h"
#include "link/PortProblem.h"
#include "link/SerialPort.h"
#include "link/Transactions.h"

namespace qz5::test {
namespace {

std::string ThisProgram()
{
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    return name + " (pid " + std::to_string(::getpid()) + ")";
}

class ConnectFailure : public ::testing::Test {
protected:
    ConnectFailure() : unit(Silent()) { link.SetPauser([](std::chrono::milliseconds) {}); }

    static sim::UnitOptions Silent()
    {
        sim::UnitOptions options;
        options.faults.silent = true;
        return options;
    }

    std::string WhyNot(const std::string& devicePath, const std::string& baud = "115200")
    {
        EXPECT_FALSE(link::Connect(link, view, {devicePath, baud, false, "COM3"}));
        EXPECT_TRUE(view.Has("unable to connect"));
        EXPECT_FALSE(link.PortOpen());
        return view.WhyUnableToConnect();
    }

    sim::SimulatedUnit unit;
    RecordingView view;
    link::Link link{view};
};

TEST_F(ConnectFailure, EachFaultIsNamedWithWhatToDo)
{
    const std::string missing = ::testing::TempDir() + "/ttyUSB9";
    std::unique_ptr<link::SerialPort> holder;
    struct Case {
        const char* name;
        std::function<std::string()> attempt;
        std::string why;
    };
    const Case cases[] = {
        {"a name that maps to nothing", [&] { return WhyNot(""); },
         "COM3 maps to no device on this machine: plug the adapter in, or map COM3 to its device in the [ports] "
         "group of the settings file."},
        {"a device node that is not there", [&] { return WhyNot(missing); },
         "No device behind COM3: it maps to " + missing +
             ", which is not there. Plug the adapter in, or map COM3 to its device in the [ports] group of the "
             "settings file."},
        {"a file that is no terminal", [&] { return WhyNot("/dev/null"); },
         "/dev/null (COM3) is not a serial device."},
        {"a device held by another open",
         [&] {
             holder = link::SerialPort::Open(unit.devicePath(), 115200, {});
             EXPECT_NE(holder, nullptr);
             std::string why = WhyNot(unit.devicePath());
             holder.reset();
             return why;
         },
         unit.devicePath() + " (COM3) is in use by another program: " + ThisProgram() +
             ". Close it there, then connect again."},
        {"a rate the line refuses", [&] { return WhyNot(unit.devicePath(), "-5"); },
         "The rate -5 cannot be set on " + unit.devicePath() +
             " (COM3): Invalid argument. Type a rate that the adapter supports."},
        {"a unit that does not answer", [&] { return WhyNot(unit.devicePath(), "115200"); },
         "The unit on COM3 did not answer the handshake at 115200 baud: check the rate and the cable."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.attempt(), c.why) << c.name;
}

// Tests run as root, which opens any node whatever its mode: the rule is checked directly.
TEST(PortProblem, APermissionDeniedNamesTheDialoutGroup)
{
    for (const int error : {EACCES, EPERM}) {
        EXPECT_EQ(link::DescribeOpenFailure({link::OpenFailure::Step::Open, error}, "COM1", "/dev/ttyUSB0", 9600),
                  "Permission denied on /dev/ttyUSB0 (COM1): add the user to the dialout group (sudo adduser "
                  "$USER dialout), then log in again.");
    }
}

TEST(PortProblem, ProgramsUsingFindsThisProgramThroughALinkToTheDevice)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string link = ::testing::TempDir() + "/by-id-port";
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(::ptsname(master), link.c_str()), 0);

    EXPECT_TRUE(link::ProgramsUsing(link).empty()) << "nobody has the device open yet";
    auto holder = link::SerialPort::Open(link, 9600, {});
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(link::ProgramsUsing(link), std::vector<std::string>{ThisProgram()});
    holder.reset();
    ::unlink(link.c_str());
    ::close(master);
}

}  // namespace
}  // namespace qz5::test
