// A failed connect says why, in the Output pane: each fault of the device or the line, made real
// on this machine where it can be, against the simulated unit on a pseudo-terminal.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FakeClock.h"
#include "LinkTestSupport.h"
#include "OtherHolder.h"
#include "SimulatedUnit.h"
#include "link/Link.h"
#include "link/LinuxDevice.h"
#include "link/PortProblem.h"
#include "link/SerialPort.h"
#include "link/Transactions.h"

namespace qz5::test {
namespace {

// Builds the "name (pid N)" form in which a reason names a program that holds the device, from
// this process's /proc/self/comm and its pid.
std::string ThisProgram()
{
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    return name + " (pid " + std::to_string(::getpid()) + ")";
}

class ConnectFailure : public ::testing::Test {
protected:
    // The unit never answers, so a connect that gets as far as the handshake fails there; the last
    // case below depends on it.
    ConnectFailure() : unit(Silent()) {}

    static sim::UnitOptions Silent()
    {
        sim::UnitOptions options;
        options.faults.silent = true;
        return options;
    }

    // Connects to the given path as port "COM3", expects the attempt to fail with an "unable to
    // connect" event and the port closed, and returns the reason the view recorded.
    std::string WhyNot(const std::string& devicePath, const std::string& baud = "115200")
    {
        EXPECT_FALSE(link::Connect(link, view, {devicePath, baud, false, "COM3"}));
        EXPECT_TRUE(view.Has("unable to connect"));
        EXPECT_FALSE(link.PortOpen());
        return view.WhyUnableToConnect();
    }

    sim::SimulatedUnit unit;
    RecordingView view;
    // Members are built in declaration order, so the view and the clock exist before the link that
    // takes them is built.
    FakeClock pausesTakeNoTime;
    link::Link link{view, link::SerialPortOpener(), pausesTakeNoTime};
};

TEST_F(ConnectFailure, EachFaultIsNamedWithWhatToDo)
{
    // A path under the temporary folder that is never created, so the connect finds no node behind
    // it.
    const std::string missing = ::testing::TempDir() + "/ttyUSB9";
    // Declared outside the lambda so the port stays open through the connect; it is reset right
    // after, so the later cases find the device free again.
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
             // Opening the unit's device first makes the connect below find it already taken.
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
    for (const Case& c : cases) {
        EXPECT_EQ(c.attempt(), c.why) << c.name;
        // Only the silent unit leaves mustActElsewhere false; every other reason asks the user to
        // act outside the program.
        EXPECT_EQ(view.Problem().mustActElsewhere, c.name != std::string("a unit that does not answer")) << c.name;
    }
}

// A program that reads the device without a lock takes the unit's answers; the handshake fails and
// the reason names it.
TEST_F(ConnectFailure, AHandshakeThatFailsNamesTheOtherProgramsThatHaveTheDeviceOpen)
{
    // A separate sleep process keeps the device open without a lock, and the expected reason names
    // it through holder.Named().
    const OtherHolder holder(unit.devicePath());
    EXPECT_EQ(WhyNot(unit.devicePath()),
              "The unit on COM3 did not answer the handshake at 115200 baud: the device is open in another program "
              "too, which may have taken the answer: " + holder.Named() + ". Close it there, then connect again.");
    EXPECT_TRUE(view.Problem().mustActElsewhere);
}

// Tests run as root, which opens any node whatever its mode: the rule is checked directly.
TEST(PortProblem, APermissionDeniedNamesTheGroupThatOwnsTheDeviceOrAnAdministrator)
{
    const std::string denied = "Permission denied on /dev/ttyUSB0 (COM1): ";
    const std::string administrator = "an administrator has to give the user access (for instance with a udev rule "
                                      "that gives the device to the dialout group).";
    struct Case {
        const char* name;
        std::optional<link::DeviceGroup> group;
        std::string why;
    };
    // The second field marks a root group: the third flag false gives the "may not read and write
    // it" reason, the fourth true gives the "log in again" one, and no group at all leaves only
    // the administrator's line.
    const Case cases[] = {
        {"dialout", link::DeviceGroup{"dialout", false, true, false},
         "add the user to the dialout group (sudo adduser $USER dialout), then log in again."},
        {"another distribution's group", link::DeviceGroup{"uucp", false, true, false},
         "add the user to the uucp group (sudo adduser $USER uucp), then log in again."},
        {"root:root", link::DeviceGroup{"root", true, true, false},
         "it belongs to the group root, which no user should join: " + administrator},
        {"a group that may not open it", link::DeviceGroup{"dialout", false, false, false},
         "its group dialout may not read and write it: " + administrator},
        {"joined, not yet logged in again", link::DeviceGroup{"dialout", false, true, true},
         "the user is in the dialout group, but this login started before that: log out and in again."},
        {"the system does not tell", std::nullopt, administrator},
    };
    // Each reason is the shared prefix naming the device and port, followed by the case's own
    // advice.
    for (const Case& c : cases)
        EXPECT_EQ(link::DescribePermissionDenied("COM1", "/dev/ttyUSB0", c.group), denied + c.why) << c.name;
}

TEST(PortProblem, TheGroupOfADeviceNodeIsReadFromTheSystem)
{
    // /dev/null belongs to group root on Linux, so it reads as a root group; a path that does not
    // exist gives no group.
    const auto group = link::LinuxDeviceGroup("/dev/null");
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->name, "root");
    EXPECT_TRUE(group->isRoot);
    EXPECT_FALSE(link::LinuxDeviceGroup("/no/such/device").has_value());
}

TEST(PortProblem, LinuxProgramsUsingFindsThisProgramThroughALinkToTheDevice)
{
    // A pseudo-terminal pair whose slave side is reached only through a symbolic link, so
    // LinuxProgramsUsing has to follow the link to the device it names.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string link = ::testing::TempDir() + "/by-id-port";
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(::ptsname(master), link.c_str()), 0);

    // Only the master side is open so far, and that is not the device the link points to, so no
    // holder is found.
    EXPECT_TRUE(link::LinuxProgramsUsing(link).empty()) << "nobody has the device open yet";
    auto holder = link::SerialPort::Open(link, 9600, {});
    ASSERT_NE(holder, nullptr);
    // Once this program opens the device through the link it is listed, and leaving this program
    // out leaves the list empty.
    EXPECT_EQ(link::LinuxProgramsUsing(link), std::vector<std::string>{ThisProgram()});
    EXPECT_TRUE(link::LinuxProgramsUsing(link, link::Holders::OtherThanThisOne).empty());
    holder.reset();
    ::unlink(link.c_str());
    ::close(master);
}

}  // namespace
}  // namespace qz5::test
