// The repeated log test against the simulated unit: when its lines go out, that a stopped sender
// never sends again, and that its lines stay whole while the window and a transaction write and
// the receive thread reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

TEST_F(LogTestRepeat, FirstLineGoesAtOnceThenOneEveryPeriod)
{
    const auto start = std::chrono::steady_clock::now();
    link.StartLogTestRepeat(kPeriod);
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPeriod / 2);
    ASSERT_TRUE(unit.waitForReceived("Log Test\nLog Test\nLog Test\n", 2s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * kPeriod - 20ms);
    link.StopLogTestRepeat();
    const std::string atStop = unit.received();
    std::this_thread::sleep_for(3 * kPeriod);
    EXPECT_LE(Count(unit.received(), "Log Test\n"), Count(atStop, "Log Test\n") + 1)
        << "at most the line under way when the stop came";
}

TEST_F(LogTestRepeat, StopWithinTheFirstPeriodSendsNoFurtherLine)
{
    link.StartLogTestRepeat(kPeriod);
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
    link.StopLogTestRepeat();
    std::this_thread::sleep_for(3 * kPeriod);
    EXPECT_EQ(unit.received(), "Log Test\n");
}

// Clearing and ticking again within a period: the new sender sends at once, the old one never
// again, so the lines keep one rhythm.
TEST_F(LogTestRepeat, RestartReplacesTheSenderWithoutASecondRhythm)
{
    link.StartLogTestRepeat(500ms);
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
    link.StopLogTestRepeat();
    link.StartLogTestRepeat(500ms);
    ASSERT_TRUE(unit.waitForReceived("Log Test\nLog Test\n", 2s));
    std::this_thread::sleep_for(300ms);  // the old sender's next line would fall due here
    EXPECT_EQ(unit.received(), "Log Test\nLog Test\n");
    link.StopLogTestRepeat();
}

TEST_F(LogTestRepeat, LinesAreAddressedAndEchoedLikeAnyCommand)
{
    link.SetUnitAddress("1234");
    link.StartLogTestRepeat(kPeriod);
    ASSERT_TRUE(unit.waitForReceived("(1234, Log Test)\n(1234, Log Test)\n", 2s));
    link.StopLogTestRepeat();
    EXPECT_TRUE(view.Has("echo:>(1234, Log Test)"));
}

// A disconnect leaves the sender running; its lines are lost while no port is open.
TEST_F(LogTestRepeat, LinesWithoutAnOpenPortAreLostQuietly)
{
    link::Disconnect(link, view);
    ASSERT_TRUE(unit.waitForReceived("Start\n", 2s));
    unit.clearReceived();
    link.StartLogTestRepeat(10ms);
    std::this_thread::sleep_for(100ms);
    link.StopLogTestRepeat();
    EXPECT_EQ(unit.received(), "");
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
