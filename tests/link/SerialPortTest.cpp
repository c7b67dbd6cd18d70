/*
 * Exercises the POSIX SerialPort against a pseudo-terminal: the test plays the unit on the master
 * side and the port opens the slave path. The baud text cases fix how a rate given as text picks a
 * timeout tier and a line rate. The open cases read the driver's settings back through the master,
 * and check that failed or second opens leave the device usable. The I/O cases time reads against
 * the read interval and read total, and check that Close wakes a blocked read and turns later
 * calls into no-ops.
 */
#include "link/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// termios2 shows the line as the driver holds it, rate included; read through the master side.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qz5::link {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal pair: the test plays the unit on the master side, the port opens the slave.
class PseudoTerminal {
public:
    // ptsname is called only after posix_openpt, grantpt and unlockpt all succeed. On any failure
    // slavePath_ stays empty.
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slavePath_ = ::ptsname(master_);
    }
    ~PseudoTerminal() { HangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }

    void Send(std::string_view bytes) const
    {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // What the port wrote, up to count bytes, waiting at most a few seconds for them.
    std::string Receive(std::size_t count) const
    {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        pollfd master{master_, POLLIN, 0};
        // Each wait lasts up to 5 s. A timeout, an error or a zero-byte read ends the loop, and
        // the string is then cut to what arrived.
        while (got < count && ::poll(&master, 1, 5000) > 0) {
            const ssize_t n = ::read(master_, bytes.data() + got, count - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        return bytes;
    }

    termios2 Line() const
    {
        termios2 line{};
        EXPECT_EQ(::ioctl(master_, TCGETS2, &line), 0);
        return line;
    }

    void SetLine(const termios2& line) const { ASSERT_EQ(::ioctl(master_, TCSETS2, &line), 0); }

    void HangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        // -1 marks the master as closed, so the destructor's HangUp after an explicit one closes
        // nothing twice.
        master_ = -1;
    }

private:
    int master_;
    std::string slavePath_;
};

std::chrono::milliseconds ElapsedSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

struct TierCase {
    const char* baudText;
    PortTimeouts timeouts;
    int lineRate;
};

// The three tiers TimeoutsForBaudText can return. The table below pins which text selects which
// tier.
constexpr PortTimeouts kSlow{30, 10, 50, 100, 5000};
constexpr PortTimeouts kMiddle{30, 1, 10, 50, 5000};
constexpr PortTimeouts kFast{10, 1, 1, 1, 2000};

TEST(BaudText, ChoosesTimeoutTierAndLineRate)
{
    // Per the table: below 4800 is slow, 4800 to 19199 is middle, and 19200 and up is fast.
    // Leading spaces and one sign are accepted. Trailing bytes, letters, a double sign or a value
    // beyond int range make the text invalid, which gives the middle tier and a 115200 line rate.
    // A parsed -5 lands in the slow tier and is kept as the rate.
    const TierCase cases[] = {
        {"9600", kMiddle, 9600},
        {"19200", kFast, 19200},
        {"115200", kFast, 115200},
        {"4800", kMiddle, 4800},
        {"4799", kSlow, 4799},
        {"19199", kMiddle, 19199},
        {"2400", kSlow, 2400},
        {"abc", kMiddle, 115200},
        {"", kMiddle, 115200},
        {"  +19200", kFast, 19200},
        {" -5", kSlow, -5},
        {"9600 ", kMiddle, 115200},
        {"96O0", kMiddle, 115200},
        {"+-9600", kMiddle, 115200},
        {"2147483647", kFast, 2147483647},
        {"2147483648", kMiddle, 115200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baudText);
        EXPECT_EQ(TimeoutsForBaudText(c.baudText), c.timeouts);
        EXPECT_EQ(LineRateForBaudText(c.baudText), c.lineRate);
    }
}

struct LineCase {
    int lineRate;
    bool hardwareFlowControl;
};

TEST(SerialPortOpen, SetsRawEightNoneOneAtTheRateAndKeepsFlowControl)
{
    const LineCase cases[] = {{9600, false}, {115200, true}, {250000, false}, {31250, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineRate);
        PseudoTerminal unit;
        termios2 before = unit.Line();
        // A fresh pseudo-terminal starts canonical, so the raw settings checked below must have
        // come from Open.
        ASSERT_TRUE(before.c_lflag & ICANON) << "a fresh pseudo-terminal is cooked";
        // CRTSCTS is set or cleared before the open, so the check below shows that Open keeps
        // whatever flow control it found.
        before.c_cflag = c.hardwareFlowControl ? before.c_cflag | CRTSCTS : before.c_cflag & ~CRTSCTS;
        unit.SetLine(before);

        const auto port = SerialPort::Open(unit.slavePath(), c.lineRate, kFast);
        ASSERT_NE(port, nullptr);
        const termios2 line = unit.Line();
        EXPECT_EQ(line.c_cflag & CSIZE, unsigned(CS8));
        EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), unsigned(CLOCAL | CREAD));
        EXPECT_EQ(bool(line.c_cflag & CRTSCTS), c.hardwareFlowControl);
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
        EXPECT_EQ(line.c_oflag & OPOST, 0u);
        // termios2 holds the speed as a plain number, so even rates such as 250000 are compared
        // directly.
        EXPECT_EQ(line.c_ospeed, unsigned(c.lineRate));
        EXPECT_EQ(line.c_ispeed, unsigned(c.lineRate));
    }
}

TEST(SerialPortOpen, FailsAndLeavesNothingOpen)
{
    struct FailCase {
        const char* what;
        std::string path;  // empty: the pseudo-terminal
        int lineRate;
    };
    const FailCase cases[] = {
        {"missing device", "/dev/no-such-serial-device", 9600},
        {"not a terminal", "/dev/null", 9600},
        {"rate 0 would hang up", "", 0},
        {"negative rate", "", -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal unit;
        // An empty path stands for the pseudo-terminal, for cases that must fail on the rate
        // rather than on the device.
        const std::string path = c.path.empty() ? unit.slavePath() : c.path;
        EXPECT_EQ(SerialPort::Open(path, c.lineRate, kFast), nullptr);
        // Opening the pseudo-terminal right after each failure shows that the failed attempt left
        // nothing holding it.
        EXPECT_NE(SerialPort::Open(unit.slavePath(), 9600, kFast), nullptr);
    }
}

TEST(SerialPortOpen, RefusesADeviceInUseUntilItIsClosed)
{
    PseudoTerminal unit;
    const auto first = SerialPort::Open(unit.slavePath(), 9600, kMiddle);
    ASSERT_NE(first, nullptr);
    // The first port holds the device, so a second open of the same path fails until Close.
    EXPECT_EQ(SerialPort::Open(unit.slavePath(), 9600, kMiddle), nullptr);
    first->Close();
    EXPECT_NE(SerialPort::Open(unit.slavePath(), 9600, kMiddle), nullptr);
}

class SerialPortIo : public ::testing::Test {
protected:
    std::unique_ptr<SerialPort> OpenWith(const PortTimeouts& timeouts)
    {
        auto port = SerialPort::Open(unit_.slavePath(), 115200, timeouts);
        EXPECT_NE(port, nullptr);
        return port;
    }

    static std::string ReadOnce(SerialPort& port, std::size_t maxCount)
    {
        std::string bytes(maxCount, '\0');
        // Read returns how many bytes it stored, and the resize keeps only those.
        bytes.resize(port.Read(bytes.data(), maxCount));
        return bytes;
    }

    PseudoTerminal unit_;
};

TEST_F(SerialPortIo, ReadReturnsAsSoonAsTheRequestedBytesHaveArrived)
{
    // Both the interval and the total are 20 s. Only a read that returns as soon as its request is
    // met stays under readTotalFor(5).
    const PortTimeouts patient{20000, 0, 20000, 0, 0};
    const auto port = OpenWith(patient);
    ASSERT_NE(port, nullptr);
    unit_.Send("hello world");
    const auto start = Clock::now();
    EXPECT_EQ(ReadOnce(*port, 5), "hello");
    EXPECT_EQ(ReadOnce(*port, 6), " world");
    EXPECT_LT(ElapsedSince(start), std::chrono::milliseconds(patient.readTotalFor(5)));
}

TEST_F(SerialPortIo, ReadEndsAtAGapLongerThanTheInterval)
{
    // After "ab" arrives, the 200 ms pause is longer than the interval. The first read therefore
    // ends with "ab" well before the 5 s total, and the second gets "cd".
    const auto port = OpenWith({30, 0, 5000, 0, 0});
    ASSERT_NE(port, nullptr);
    unit_.Send("ab");
    std::thread rest([this] {
        std::this_thread::sleep_for(200ms);
        unit_.Send("cd");
    });
    EXPECT_EQ(ReadOnce(*port, 64), "ab");
    EXPECT_EQ(ReadOnce(*port, 64), "cd");
    rest.join();
}

TEST_F(SerialPortIo, SilenceAndEmptyRequestsReadNothing)
{
    const auto port = OpenWith(kFast);
    ASSERT_NE(port, nullptr);
    // With nothing sent, the read returns empty once its timeouts pass. A zero-byte request
    // returns empty and leaves the waiting "x" for the next read.
    EXPECT_EQ(ReadOnce(*port, 64), "");
    unit_.Send("x");
    EXPECT_EQ(ReadOnce(*port, 0), "");
    EXPECT_EQ(ReadOnce(*port, 64), "x");
}

TEST_F(SerialPortIo, HungUpLineReadsAsSilenceOnlyAfterTheReadTotal)
{
    const PortTimeouts timeouts{10, 1, 236, 0, 0};
    const auto port = OpenWith(timeouts);
    ASSERT_NE(port, nullptr);
    // Closing the master hangs up the slave, whose reads then end at once. The port must still
    // wait out the read total, so a hang-up looks like silence on each attempt.
    unit_.HangUp();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto start = Clock::now();
        EXPECT_EQ(ReadOnce(*port, 64), "");
        EXPECT_GE(ElapsedSince(start), std::chrono::milliseconds(timeouts.readTotalFor(64)));
    }
}

TEST_F(SerialPortIo, CloseWakesAReadInProgressAndEndsAllLaterCalls)
{
    const PortTimeouts patient{20000, 0, 20000, 0, 0};
    const auto port = OpenWith(patient);
    ASSERT_NE(port, nullptr);
    unit_.Send("ab");
    std::string partial;
    std::chrono::milliseconds readTime{};
    std::thread reader([&] {
        const auto start = Clock::now();
        partial = ReadOnce(*port, 64);
        readTime = ElapsedSince(start);
    });
    // The reader already has "ab" and would wait up to the 20 s interval for more. Close must wake
    // it, so the partial bytes come back long before that.
    std::this_thread::sleep_for(100ms);
    port->Close();
    reader.join();
    EXPECT_EQ(partial, "ab");
    EXPECT_LT(readTime, std::chrono::milliseconds(patient.readInterval));

    unit_.Send("cd");
    // After Close, a read returns nothing even with bytes waiting, and a write reports zero bytes.
    // A second Close is accepted.
    EXPECT_EQ(ReadOnce(*port, 64), "");
    EXPECT_EQ(port->Write("ef"), 0u);
    port->Close();
}

TEST_F(SerialPortIo, CloseRacingReadsAndWritesReleasesTheDevice)
{
    // Twenty rounds give the race between two Close calls, a busy reader and a busy writer several
    // chances to hang or to leave the device held.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const auto port = OpenWith({10, 0, 20000, 0, 20000});
        ASSERT_NE(port, nullptr);
        std::vector<std::thread> users;
        users.emplace_back([&] {
            // The reader loops until Read returns empty and the writer until Write returns 0, so
            // each thread ends only when the port stops serving it.
            while (ReadOnce(*port, 64) != "") {
            }
        });
        users.emplace_back([&] {
            while (port->Write("ping") != 0) {
            }
        });
        std::thread closer([&] { port->Close(); });
        port->Close();
        closer.join();
        for (auto& user : users)
            user.join();
        EXPECT_EQ(ReadOnce(*port, 64), "");
        // Reopening the same path shows the device was released despite the race.
        EXPECT_NE(SerialPort::Open(unit_.slavePath(), 115200, kFast), nullptr);
    }
}

TEST_F(SerialPortIo, WriteDeliversTheBytesUnchanged)
{
    const auto port = OpenWith(kFast);
    ASSERT_NE(port, nullptr);
    // The explicit length keeps the embedded zero and the byte after it. CR, LF, zero and 0xFF
    // must reach the master exactly as sent.
    const std::string bytes("S1 13\r\nline\n\0\xff", 15);
    EXPECT_EQ(port->Write(bytes), bytes.size());
    EXPECT_EQ(unit_.Receive(bytes.size()), bytes);
}

TEST_F(SerialPortIo, WriteStopsAtTheWriteTotalWhenTheLineTakesNoMore)
{
    // The master never reads, so a 1 MiB write fills the pseudo-terminal's buffer. The write must
    // return the part written once the write total runs out.
    const auto port = OpenWith({10, 1, 1, 0, 200});
    ASSERT_NE(port, nullptr);
    const std::string flood(1 << 20, 'x');
    const std::size_t written = port->Write(flood);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, flood.size());
}

}  // namespace
}  // namespace qz5::link
