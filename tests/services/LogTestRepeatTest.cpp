// The repeated log test: when its lines go out and that a stopped sender never sends again, on a
// scripted unit and a clock the test moves; against the simulated unit, that its lines stay whole
// while the window and a transaction write and the receive thread reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FakeClock.h"
#include "ScriptedPort.h"
#include "ServicesTestSupport.h"
#include "services/Clock.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPeriod = 100ms;

std::size_t Count(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

using LogTestRepeat = ConnectedLink;

// The sender on a clock that only the test moves: each period passes when the test says so.
class ScriptedLogTestRepeat : public ::testing::Test {
protected:
    ScriptedLogTestRepeat() { EXPECT_TRUE(link->OpenPort("/dev/ttyS0", "115200")); }

    // Waits until `lines` lines have gone out and the sender waits for its next period.
    bool WaitForLines(std::size_t lines)
    {
        return unit.WaitForReceived(Repeated("Log Test\n", lines)) && clock.WaitForSleeps(lines);
    }
    static std::string Repeated(const std::string& line, std::size_t times)
    {
        std::string text;
        for (std::size_t i = 0; i < times; ++i)
            text += line;
        return text;
    }
    // Ends the link, which waits for its sender: nothing can go out after this.
    std::string ReceivedInTheEnd()
    {
        link.reset();
        return unit.Received();
    }

    FakeClock clock{FakeClock::Moves::ByTestOnly};
    ScriptedUnit unit{clock};
    RecordingView view;
    std::unique_ptr<link::Link> link = std::make_unique<link::Link>(view, unit.Opener(), clock);
};

TEST_F(ScriptedLogTestRepeat, FirstLineGoesAtOnceThenOneEveryPeriod)
{
    link->StartLogTestRepeat(kPeriod);
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(unit.Received(), "Log Test\n") << "nothing more before a period has passed";
    EXPECT_EQ(clock.Sleeps().back(), kPeriod);
    clock.Advance(kPeriod);
    ASSERT_TRUE(WaitForLines(2));
    clock.Advance(kPeriod);
    ASSERT_TRUE(WaitForLines(3));
    link->StopLogTestRepeat();
    clock.Advance(3 * kPeriod);
    EXPECT_EQ(ReceivedInTheEnd(), Repeated("Log Test\n", 3));
}

TEST_F(ScriptedLogTestRepeat, StopWithinTheFirstPeriodSendsNoFurtherLine)
{
    link->StartLogTestRepeat(kPeriod);
    ASSERT_TRUE(WaitForLines(1));
    link->StopLogTestRepeat();
    clock.Advance(3 * kPeriod);
    EXPECT_EQ(ReceivedInTheEnd(), "Log Test\n");
}

// Clearing and ticking again within a period: the new sender sends at once, the old one never
// again, so the lines keep one rhythm.
TEST_F(ScriptedLogTestRepeat, RestartReplacesTheSenderWithoutASecondRhythm)
{
    link->StartLogTestRepeat(500ms);
    ASSERT_TRUE(WaitForLines(1));
    clock.Advance(200ms);
    link->StopLogTestRepeat();
    link->StartLogTestRepeat(500ms);
    ASSERT_TRUE(WaitForLines(2));
    clock.Advance(300ms);  // the old sender's next line would fall due here
    EXPECT_EQ(ReceivedInTheEnd(), "Log Test\nLog Test\n");
}

TEST_F(ScriptedLogTestRepeat, LinesAreAddressedAndEchoedLikeAnyCommand)
{
    link->SetUnitAddress("1234");
    link->SetEcho(true);
    link->StartLogTestRepeat(kPeriod);
    ASSERT_TRUE(unit.WaitForReceived("(1234, Log Test)\n") && clock.WaitForSleeps(1));
    clock.Advance(kPeriod);
    ASSERT_TRUE(unit.WaitForReceived("(1234, Log Test)\n(1234, Log Test)\n"));
    link->StopLogTestRepeat();
    EXPECT_TRUE(view.Has("echo:>(1234, Log Test)"));
}

// A disconnect leaves the sender running; its lines are lost while no port is open.
TEST_F(ScriptedLogTestRepeat, LinesWithoutAnOpenPortAreLostQuietly)
{
    link->ClosePort();
    link->StartLogTestRepeat(10ms);
    for (std::size_t period = 1; period <= 3; ++period) {
        ASSERT_TRUE(clock.WaitForSleeps(period));
        clock.Advance(10ms);
    }
    EXPECT_EQ(ReceivedInTheEnd(), "");
}

TEST(LogTestRepeatEnd, LinkEndsTheSenderItOwns)
{
    sim::SimulatedUnit unit(QuietUnit());
    RecordingView view;
    {
        link::Link link(view);
        ASSERT_TRUE(link::Connect(link, view, {unit.devicePath(), "115200", true}));
        link.StartLogTestRepeat(10s);
        ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
        link.StartLogTestRepeat(10s);
    }  // ends both senders at once, not after their period
    SUCCEED();
}

// Every sender at once: the repeated log test, the window's commands, a transaction's
// questions, while the receive thread reads. Every line reaches the unit whole.
TEST_F(LogTestRepeat, LinesFromSeveralSendersNeverInterleave)
{
    std::atomic<bool> done{false};
    link.StartLogTestRepeat(1ms);
    std::thread window([&] {
        while (!done)
            link.SendDeviceCommand("Custom Protocol: DSSS.SSSAAA.AAA DSSS.SSSAAA.AAA DSSS.SSSAAA.AAA\n");
    });
    for (int round = 0; round < 3; ++round)
        link::QueryDevice(link, view);
    done = true;
    window.join();
    link.StopLogTestRepeat();

    const auto lines = Lines(unit.received());
    ASSERT_GT(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_THAT(line, ::testing::AnyOf("Log Test", "Get Configuration?", "Get ID?",
                                           "Custom Protocol: DSSS.SSSAAA.AAA DSSS.SSSAAA.AAA DSSS.SSSAAA.AAA"));
    EXPECT_GE(Count(unit.received(), "Get ID?\n"), 3u);
}

// The repeated log test sends while the clock read holds the read lock: it never waits for the
// read, and its answers may spoil an attempt, which the read then repeats.
TEST_F(LogTestRepeat, SenderNeverWaitsForAClockReadUnderWay)
{
    struct NoClock : services::ClockView {
        void FillClockBox(services::ClockField, const std::string&) override {}
        void AppendOutputLine(const std::string&) override {}
    } clock;
    sim::Faults faults;
    faults.silent = true;  // each attempt reads for its whole read total
    unit.setFaults(faults);
    std::thread read([&] { services::ReadRadarClock(link, clock); });
    ASSERT_TRUE(unit.waitForReceived("Time?\n", 2s));
    link.StartLogTestRepeat(20ms);
    EXPECT_TRUE(unit.waitForReceived("Log Test\nLog Test\n", 2s));
    EXPECT_EQ(Count(unit.received(), "Time?\n"), 1u) << "lines went out during the first attempt";
    read.join();
    link.StopLogTestRepeat();
}

}  // namespace
}  // namespace qz5::test
