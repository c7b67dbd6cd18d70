// A line rate without a B constant, set the way the program sets such rates (termios2, BOTHER).
// <asm/termbits.h> cannot share a file with <termios.h>, so this test keeps to itself.

#include "QuietUnit.h"
#include "SimulatedUnit.h"

#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace qz5::sim::test {
namespace {

void setOddRate(int fd, unsigned rate)
{
    termios2 settings{};
    ASSERT_EQ(ioctl(fd, TCGETS2, &settings), 0);
    settings.c_cflag &= ~CBAUD;
    settings.c_cflag |= BOTHER;
    settings.c_ispeed = settings.c_ospeed = rate;
    ASSERT_EQ(ioctl(fd, TCSETS2, &settings), 0);
}

std::string answerTo(int fd, const std::string& command)
{
    EXPECT_EQ(::write(fd, command.data(), command.size()), static_cast<ssize_t>(command.size()));
    std::string answer;
    pollfd watched{fd, POLLIN, 0};
    char bytes[256];
    while (::poll(&watched, 1, 300) == 1) {
        const ssize_t count = ::read(fd, bytes, sizeof bytes);
        if (count <= 0)
            break;
        answer.append(bytes, static_cast<std::size_t>(count));
    }
    return answer;
}

TEST(UnitFaults, RateWithoutAConstantIsReadAndCompared)
{
    UnitOptions options = testsupport::QuietUnit();
    options.lineRate = 250000;
    SimulatedUnit unit(options);
    const int fd = ::open(unit.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);

    setOddRate(fd, 250000);
    EXPECT_EQ(answerTo(fd, "OK\r"), "OK\r\n");
    setOddRate(fd, 256000);
    EXPECT_NE(answerTo(fd, "OK\r"), "OK\r\n");
    ::close(fd);
}

}  // namespace
}  // namespace qz5::sim::test
