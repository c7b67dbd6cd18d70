// The ways the simulated unit misbehaves, as the program meets them on the line.

#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "TestPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace qz5::sim::test {
namespace {

using ::testing::HasSubstr;

using qz5::testsupport::QuietUnit;

// A read counts as noise only when it is non-empty and every byte has its high bit set. An empty
// read is not noise, so silence cannot pass these checks.
bool isNoise(const std::string& bytes)
{
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
}

TEST(UnitFaults, SplitRepliesArriveWholeInManyReads)
{
    Faults faults;
    // Pieces come 30 ms apart, well under the 300 ms quiet gap readPieces waits for, so the reply
    // is gathered whole while arriving in at least ten reads.
    faults.splitEvery = 1;
    faults.splitPauseMs = 30;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    port.send("Get ID?\n");
    const std::vector<std::string> pieces = port.readPieces();

    std::string identity;
    for (const std::string& piece : pieces)
        identity += piece;
    EXPECT_GE(pieces.size(), 10u);
    EXPECT_THAT(identity, HasSubstr("Serial Number: 1234\r\n"));
    EXPECT_THAT(identity, HasSubstr("\r\nCopyright (c) 2006 Tavrin\r\n"));
}

class UnitLineEnds : public ::testing::TestWithParam<std::string> {};

TEST_P(UnitLineEnds, EveryReplyLineEndsAsConfigured)
{
    Faults faults;
    faults.lineEnd = GetParam();
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    // With two reply lines, the configured end follows each one, not only the last.
    EXPECT_EQ(port.ask("OK\n"), "OK" + GetParam());
    EXPECT_EQ(port.ask("Log Reset\n"), "Log Cleared" + GetParam() + "OK" + GetParam());
}

// Each line end named by its characters: CrLf, Cr, Lf, LfCr.
std::string LineEndName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (const char byte : info.param)
        name += byte == '\r' ? "Cr" : "Lf";
    return name;
}

INSTANTIATE_TEST_SUITE_P(Forms, UnitLineEnds, ::testing::Values("\r\n", "\r", "\n", "\n\r"), LineEndName);

TEST(UnitFaults, ProgramAtAnotherRateReadsOnlyNoise)
{
    UnitOptions options = QuietUnit();
    options.lineRate = 9600;
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath(), B19200);
    // The port reads at 19200 while the unit sends at 9600, and only high-bit bytes arrive.
    EXPECT_TRUE(isNoise(port.ask("OK\r")));

    // Changing the rate on the open descriptor is enough; the same unit then answers normally.
    port.setRate(B9600);
    EXPECT_EQ(port.ask("OK\r"), "OK\r\n");
}

TEST(UnitFaults, UnitTalksAtItsNewRateAfterAcknowledgingIt)
{
    UnitOptions options = QuietUnit();
    options.lineRate = 9600;
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath(), B9600);
    // The acknowledgement still comes at the old rate; only what follows uses 57600.
    EXPECT_EQ(port.ask("Baud Rate: 57600\n"), "OK\r\n");
    EXPECT_TRUE(isNoise(port.ask("OK\r")));

    port.setRate(B57600);
    EXPECT_EQ(port.ask("OK\r"), "OK\r\n");
}

TEST(UnitFaults, GarbageUnitNeverAnswersProtocolText)
{
    Faults faults;
    faults.garbage = true;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    EXPECT_TRUE(isNoise(port.ask("OK\r")));
    // Even a report question gets only noise.
    EXPECT_TRUE(isNoise(port.ask("Get Configuration?\n")));
}

TEST(UnitFaults, SilentUnitHearsButNeverSpeaks)
{
    Faults faults;
    faults.silent = true;
    UnitOptions options = QuietUnit(faults);
    options.outputOn = true;
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath());
    // With output on and the silent fault, the unit answers nothing, yet it still records what it
    // heard.
    EXPECT_EQ(port.ask("OK\r"), "");
    EXPECT_EQ(unit.received(), "OK\r");

    unit.setOutputOn(false);
    // An empty Faults clears every fault, so the next command gets a normal answer.
    unit.setFaults({});
    EXPECT_EQ(port.readOnce(300ms), "");  // nothing was held back
    EXPECT_EQ(port.ask("OK\r"), "OK\r\n");
}

TEST(UnitFaults, StubbornUnitStreamsThroughStop)
{
    Faults faults;
    faults.ignoresStop = true;
    UnitOptions options = QuietUnit(faults);
    options.outputOn = true;
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath());
    // Both spellings of stop are sent, and neither turns the stream off.
    port.send("STOP\r");
    port.send("Stop\n");
    // Drains up to the acknowledgement, so the checks below see speed lines sent after the stop.
    port.readUntil("OK\r\n");
    EXPECT_TRUE(unit.outputOn());
    EXPECT_THAT(port.readUntil(" MPH\r\n"), HasSubstr(" MPH\r\n"));
}

TEST(UnitFaults, LongConfigurationLineIsOverTheReadSize)
{
    Faults faults;
    faults.longConfigLine = true;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    const std::string report = port.ask("Get Configuration?\n");
    std::size_t longest = 0;
    // Measures each CRLF-ended line; text after the last CRLF is not counted.
    for (std::size_t start = 0, end = 0; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        longest = std::max(longest, end - start);
    EXPECT_GT(longest, 260u);
}

TEST(UnitFaults, RejectingUnitRefusesChangesButAnswersQuestions)
{
    Faults faults;
    faults.rejectAll = true;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    // Every change is refused, including the flash commands and a new serial number.
    for (const char* command : {"Speed Format: KPH\n", "Clear Flash\n", "Defaults\n", "Serial Number: 9\n"})
        EXPECT_EQ(port.ask(command), "REJECT\r\n") << command;
    EXPECT_EQ(port.ask("OK\r"), "OK\r\n");
    // The serial number keeps its earlier value because the change to 9 was refused.
    EXPECT_EQ(reportItems(port.ask("Get ID?\n")).at("serial number"), "1234");
}

TEST(UnitFaults, SlowEraseKeepsTheUnitBusy)
{
    Faults faults;
    faults.eraseMs = 400;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    EXPECT_EQ(port.ask("Clear Flash\n"), "ERASING\r\n");
    port.send("OK\n");
    // The OK sent during the 400 ms erase is answered BUSY. readOnce returns at the first bytes,
    // so the 5 s is only a ceiling.
    EXPECT_EQ(port.readOnce(5s), "BUSY\r\n");
    port.readOnce(600ms);  // the erase ends meanwhile
    EXPECT_EQ(port.ask("OK\n"), "OK\r\n");
}

TEST(UnitFaults, EraseEndsAtTheConfiguredConfirmation)
{
    Faults faults;
    faults.eraseConfirmations = 2;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    EXPECT_EQ(port.ask("Clear Flash\n"), "ERASING\r\n");
    // With two confirmations, the first OK finds the unit still busy and the second ends the
    // erase; later OKs get plain answers.
    EXPECT_EQ(port.ask("OK\n"), "BUSY\r\n");
    EXPECT_EQ(port.ask("OK\n"), "OK\r\n");
    EXPECT_EQ(port.ask("OK\n"), "OK\r\n");
}

TEST(UnitFaults, EndlessEraseStaysBusy)
{
    Faults faults;
    // -1 means the erase never ends.
    faults.eraseConfirmations = -1;
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    EXPECT_EQ(port.ask("Clear Flash\n"), "ERASING\r\n");
    for (int confirmation = 1; confirmation <= 5; ++confirmation)
        EXPECT_EQ(port.ask("OK\n"), "BUSY\r\n") << confirmation;
}

TEST(UnitFaults, ScriptedClockLineAnswersTimeQuestions)
{
    Faults faults;
    faults.clockLine = "1/2/3/4 5:6:7";
    SimulatedUnit unit(QuietUnit(faults));
    TestPort port(unit.devicePath());
    EXPECT_EQ(port.ask("Time?\n"), "1/2/3/4 5:6:7\r\n");
    // The scripted line is returned as it stands, also for a question addressed to the unit's
    // serial number.
    EXPECT_EQ(port.ask("(1234, Time?)\n"), "1/2/3/4 5:6:7\r\n");
}

TEST(UnitFaults, HangUpIsSeenByTheOpenPort)
{
    // A unit with default options streams, so the port first sees speed lines.
    SimulatedUnit unit;
    TestPort port(unit.devicePath());
    port.readUntil(" MPH\r\n");
    unit.hangUp();

    pollfd watched{port.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&watched, 1, 5000), 1);
    EXPECT_NE(watched.revents & (POLLHUP | POLLERR), 0);
    char byte;
    ssize_t count;
    // Drains whatever was left before the hang-up; the loop ends at end of file or at a read
    // error.
    while ((count = ::read(port.fd(), &byte, 1)) > 0) {
    }
    // Either end of file or EIO marks the line as gone.
    EXPECT_TRUE(count == 0 || errno == EIO);
}

TEST(UnitFaults, UnitStopsInTheMiddleOfASlowReply)
{
    Faults faults;
    faults.splitEvery = 1;
    faults.splitPauseMs = 60000;
    auto unit = std::make_unique<SimulatedUnit>(QuietUnit(faults));
    TestPort port(unit->devicePath());
    port.send("Get Configuration?\n");
    // The report starts with dashes. With one character per piece and a minute between pieces,
    // only the first character arrives.
    EXPECT_EQ(port.readOnce(5s), "-");
    unit.reset();  // returns without waiting for the rest of the reply
}

}  // namespace
}  // namespace qz5::sim::test
