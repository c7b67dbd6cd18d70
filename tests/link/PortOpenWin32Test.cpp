// The Win32 port's open failures and the lines that explain them. No test here opens a real port:
// the names are ones no machine has, or plain files.

#include "link/PortProblem.h"
#include "link/SerialPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <windows.h>

namespace qz5::link {
namespace {

const PortTimeouts kMiddleTier = TimeoutsForBaudText("9600");

TEST(PortOpenWin32, AMissingPortFailsAtTheOpenAndIsExplainedAsNoSuchPort)
{
    OpenFailure failure;
    EXPECT_EQ(SerialPort::Open("\\\\.\\COM199", 9600, kMiddleTier, &failure), nullptr);
    EXPECT_EQ(failure.step, OpenFailure::Step::Open);
    EXPECT_EQ(DescribeOpenFailure(failure, "COM7", "\\\\.\\COM199", 9600).rfind("There is no COM7 on this machine", 0), 0u);
}

TEST(PortOpenWin32, AFileThatIsNoSerialPortIsRefusedAndLeftClosed)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / "not-a-port.txt";
    std::ofstream(path) << "x";
    OpenFailure failure;
    EXPECT_EQ(SerialPort::Open(path.string(), 9600, kMiddleTier, &failure), nullptr);
    EXPECT_EQ(failure.step, OpenFailure::Step::NotATerminal);
    std::filesystem::remove(path);  // fails if the port had been left open
    EXPECT_FALSE(std::filesystem::exists(path));
}

struct Cause {
    OpenFailure failure;
    const char* expectedStart;
};

TEST(PortOpenWin32, EachCauseIsToldInWordsATechnicianCanActOn)
{
    const Cause causes[] = {
        {{OpenFailure::Step::Open, ERROR_PATH_NOT_FOUND}, "There is no COM3 on this machine"},
        {{OpenFailure::Step::Open, ERROR_ACCESS_DENIED}, "COM3 (\\\\.\\COM3): access denied. Another program"},
        {{OpenFailure::Step::Open, ERROR_SHARING_VIOLATION}, "COM3 (\\\\.\\COM3) is in use by another program"},
        {{OpenFailure::Step::NotATerminal, ERROR_INVALID_FUNCTION}, "COM3 (\\\\.\\COM3) is not a serial port"},
        {{OpenFailure::Step::Rate, ERROR_INVALID_PARAMETER}, "The rate 12345 cannot be set on COM3"},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.expectedStart);
        const std::string line = DescribeOpenFailure(cause.failure, "COM3", "\\\\.\\COM3", 12345);
        EXPECT_EQ(line.rfind(cause.expectedStart, 0), 0u) << line;
    }
}

}  // namespace
}  // namespace qz5::link
