// The link's sequences against the simulated unit on a real pseudo-terminal: what the unit
// receives, byte for byte, and what reaches the window.

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "LinkTestSupport.h"
#include "ReportRows.h"
#include "SimulatedUnit.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 5s;

// A unit that streams without the pauses between vehicles.
sim::UnitOptions StreamingUnit(int intervalMs = 20)
{
    sim::UnitOptions options;
    options.streamIntervalMs = intervalMs;
    options.vehicleGapMs = 0;
    return options;
}

std::set<std::string> KeysOf(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : pairs)
        keys.insert(key);
    return keys;
}

// The pairs of a report without the unit's running clock, which moves between two queries.
std::vector<std::pair<std::string, std::string>> WithoutClock(std::vector<std::pair<std::string, std::string>> pairs)
{
    std::erase_if(pairs, [](const auto& pair) { return pair.first == "Time"; });
    return pairs;
}

std::set<std::string> ReportKeys()
{
    std::set<std::string> keys;
    for (const auto& row : sim::reportRows())
        keys.insert(std::string(row.key));
    return keys;
}

class LinkAgainstUnit : public ::testing::Test {
protected:
    explicit LinkAgainstUnit(sim::UnitOptions options = StreamingUnit()) : unit(options) {}

    bool ConnectAt(const std::string& baud, bool quick = false)
    {
        return link::Connect(link, view, {unit.devicePath(), baud, quick});
    }

    sim::SimulatedUnit unit;
    RecordingView view;
    link::Link link{view};
};

TEST_F(LinkAgainstUnit, HandshakeQuietsTheUnitThenQueriesConfigurationAndIdentity)
{
    ASSERT_TRUE(ConnectAt("115200"));

    EXPECT_EQ(unit.received(), "STOP\rOK\rGet Configuration?\nGet ID?\n");
    EXPECT_EQ(KeysOf(view.Pairs()), ReportKeys());
    const auto events = view.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "connected");
    EXPECT_EQ(events.back(), "controls on");
    EXPECT_TRUE(view.Has("hide pages"));
    EXPECT_TRUE(view.Has("trim"));
    EXPECT_TRUE(link.Echo());
    // No command sent inside the query is echoed.
    for (const auto& event : events)
        EXPECT_NE(event.rfind("echo:", 0), 0u) << event;
}

TEST_F(LinkAgainstUnit, TheReceiveThreadShowsTheStreamAfterConnecting)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.setOutputOn(true);
    EXPECT_TRUE(view.WaitForReceived("\r\n", kWait));
}

TEST_F(LinkAgainstUnit, QuickConnectSendsNothingAndShowsTheStream)
{
    ASSERT_TRUE(ConnectAt("115200", true));

    EXPECT_TRUE(view.WaitForReceived("\r\n", kWait));
    EXPECT_EQ(unit.received(), "");
    EXPECT_TRUE(view.Pairs().empty());
    EXPECT_TRUE(link.Echo());
}

TEST_F(LinkAgainstUnit, ASilentUnitGetsOneStopAndOneAcknowledgeRequest)
{
    sim::Faults silent;
    silent.silent = true;
    unit.setFaults(silent);

    EXPECT_FALSE(ConnectAt("115200"));
    EXPECT_EQ(unit.received(), "STOP\rOK\r");
    EXPECT_TRUE(view.Has("unable to connect"));
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(LinkAgainstUnit, AFailedAttemptLeavesThePortFreeForOthers)
{
    sim::Faults garbage;
    garbage.garbage = true;
    unit.setFaults(garbage);

    EXPECT_FALSE(ConnectAt("115200"));
    EXPECT_TRUE(ConnectAt("115200", true)) << "the port stayed locked after the failed attempt";
}

TEST_F(LinkAgainstUnit, ANameWithoutDeviceFailsWithoutSendingAnything)
{
    EXPECT_FALSE(link::Connect(link, view, {"", "9600", false}));
    EXPECT_TRUE(view.Has("unable to connect"));
    EXPECT_EQ(unit.received(), "");
}

TEST_F(LinkAgainstUnit, RepliesSplitAtEveryByteReachTheWindowWhole)
{
    ASSERT_TRUE(ConnectAt("115200"));
    const auto whole = WithoutClock(view.Pairs());

    sim::Faults split;
    split.splitEvery = 7;
    split.splitPauseMs = 2;
    unit.setFaults(split);
    RecordingView splitView;
    link::QueryDevice(link, splitView);

    EXPECT_EQ(WithoutClock(splitView.Pairs()), whole);
}

TEST_F(LinkAgainstUnit, EveryLineEndFormGivesTheSamePairs)
{
    ASSERT_TRUE(ConnectAt("115200"));
    const auto reference = WithoutClock(view.Pairs());
    for (const char* lineEnd : {"\r", "\n", "\n\r"}) {
        sim::Faults faults;
        faults.lineEnd = lineEnd;
        unit.setFaults(faults);
        RecordingView lineEndView;
        link::QueryDevice(link, lineEndView);
        EXPECT_EQ(WithoutClock(lineEndView.Pairs()), reference) << "line end of " << std::string(lineEnd).size() << " bytes";
    }
}

TEST_F(LinkAgainstUnit, TheQueryHandsOnBothAnswersAsTheUnitWroteThem)
{
    ASSERT_TRUE(ConnectAt("115200"));
    sim::Faults faults;
    faults.lineEnd = "\n\r";
    faults.splitEvery = 5;
    unit.setFaults(faults);
    RecordingView answersView;

    link::QueryDevice(link, answersView);

    const auto [configuration, identity] = answersView.Answers();
    EXPECT_EQ(configuration.rfind("--------\n\r", 0), 0u) << configuration;
    EXPECT_NE(configuration.find("\n\rSpeed Format: MPH\n\r"), std::string::npos);
    EXPECT_EQ(configuration.find("Copyright"), std::string::npos);
    EXPECT_NE(identity.find("Copyright (c) 2006 Tavrin\n\r"), std::string::npos) << identity;
}

class UnitWithTraffic : public LinkAgainstUnit {
protected:
    // Readings in bursts, one burst per passing vehicle, as a unit at the roadside sends them.
    static sim::UnitOptions Traffic()
    {
        sim::UnitOptions options;
        options.streamIntervalMs = 20;
        return options;
    }
    UnitWithTraffic() : LinkAgainstUnit(Traffic()) {}
};

TEST_F(UnitWithTraffic, AQueryWhileTheUnitStreamsGetsEveryReportLine)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.setOutputOn(true);
    ASSERT_TRUE(view.WaitForReceived("\r\n", kWait));

    RecordingView queryView;
    link::QueryDevice(link, queryView);

    EXPECT_EQ(KeysOf(queryView.Pairs()), ReportKeys());
}

TEST_F(LinkAgainstUnit, AReportLineLongerThanTheBufferEndsTheFirstCollectionOnly)
{
    ASSERT_TRUE(ConnectAt("115200"));
    sim::Faults faults;
    faults.longConfigLine = true;
    unit.setFaults(faults);
    unit.clearReceived();
    RecordingView longLineView;

    link::QueryDevice(link, longLineView);

    EXPECT_EQ(unit.received(), "Get Configuration?\nGet ID?\n");
    EXPECT_FALSE(longLineView.Pairs().empty()) << "the lines before the long one were applied";
    const auto events = longLineView.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const auto& e) { return e.rfind("copyright:", 0) == 0; }))
        << "the identity reply was still read";
    EXPECT_TRUE(link.Echo());
}

TEST_F(LinkAgainstUnit, AddressedCommandsCarryTheSelectedSerialNumber)
{
    link.SetUnitAddress("1234");
    ASSERT_TRUE(ConnectAt("115200"));
    EXPECT_EQ(unit.received(), "STOP\rOK\r(1234, Get Configuration?)\n(1234, Get ID?)\n");
    EXPECT_EQ(KeysOf(view.Pairs()), ReportKeys());
}

// The read lock guards reading only: a line goes out while a transaction holds the lock.
TEST_F(LinkAgainstUnit, WritesNeverWaitForTheReadLock)
{
    ASSERT_TRUE(ConnectAt("115200", true));
    unit.clearReceived();
    std::lock_guard reading(link.ReadLock());
    std::thread sender([&] { link.SendDeviceCommand("Log Test\n"); });
    EXPECT_TRUE(unit.waitForReceived("Log Test\n", kWait));
    sender.join();
}

TEST_F(LinkAgainstUnit, CommandsAreEchoedOnlyWhileEchoIsOn)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.clearReceived();

    link.SendDeviceCommand("OK\n");
    link.SetEcho(false);
    link.SendDeviceCommand("Reboot\n");
    link.SetUnitAddress("77");
    link.SetEcho(true);
    link.SendDeviceCommand("Stop\n");

    ASSERT_TRUE(unit.waitForReceived("(77, Stop)\n", kWait));
    EXPECT_EQ(unit.received(), "OK\nReboot\n(77, Stop)\n");
    EXPECT_TRUE(view.Has("echo:>OK"));
    EXPECT_FALSE(view.Has("echo:>Reboot"));
    EXPECT_TRUE(view.Has("echo:>(77, Stop)"));
}

TEST_F(LinkAgainstUnit, DisconnectResumesTheOutputAndClosesThePort)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.clearReceived();

    link::Disconnect(link, view);

    EXPECT_TRUE(unit.waitForReceived("Start\n", kWait));
    EXPECT_EQ(unit.received(), "Start\n");
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(link.Echo());
    const auto events = view.Events();
    EXPECT_EQ(events.back(), "flag cleared");
    EXPECT_TRUE(view.Has("disconnected"));
    EXPECT_TRUE(view.Has("echo:>Start"));
}

TEST_F(LinkAgainstUnit, GetInfoStopsTheOutputUnechoedAndQueriesBetweenItsLines)
{
    ASSERT_TRUE(ConnectAt("115200"));
    const long reportLines = long(view.Pairs().size());
    unit.clearReceived();
    RecordingView infoView;

    link::GetInfo(link, infoView);

    EXPECT_EQ(unit.received(), "Stop\nStop\nGet Configuration?\nGet ID?\n");
    const auto events = infoView.Events();
    const auto first = std::find(events.begin(), events.end(), "output:Reget Info");
    const auto last = std::find(events.begin(), events.end(), "output:Done");
    ASSERT_NE(first, events.end());
    ASSERT_NE(last, events.end());
    EXPECT_EQ(std::count_if(first, last, [](const auto& e) { return e.rfind("pair:", 0) == 0; }),
              reportLines);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.rfind("echo:", 0) == 0; }), 0);
}

TEST_F(LinkAgainstUnit, AReadLockedByAQueryKeepsTheReceiveThreadOut)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.clearReceived();
    const std::string shownBefore = view.Received();
    {
        std::lock_guard guard(link.ReadLock());
        link.SendDeviceCommand("Time?\n");
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(view.Received(), shownBefore);
        const std::string reply = link.ReadReplyChunk();
        EXPECT_NE(reply.find('/'), std::string::npos) << reply;
        EXPECT_EQ(reply.find('\r'), std::string::npos) << "CR LF reads as LF";
    }
}

TEST_F(LinkAgainstUnit, AHangUpDuringAQueryEndsItWithoutHangingOrSpinning)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.hangUp();
    RecordingView afterHangUp;

    link::QueryDevice(link, afterHangUp);

    EXPECT_TRUE(afterHangUp.Pairs().empty());
    EXPECT_TRUE(link.Echo());
    link::Disconnect(link, view);
    EXPECT_FALSE(link.PortOpen());
}

class UnitThatNeverFallsSilent : public LinkAgainstUnit {
protected:
    // A line every 15 ms: longer than the fast tier's read interval, so every drain read returns
    // one line, and the 200 drain reads take about 3 s.
    UnitThatNeverFallsSilent() : LinkAgainstUnit(StreamingUnit(15)) {}
};

TEST_F(UnitThatNeverFallsSilent, GetsTwentyStopsThenTheAcknowledgeRequest)
{
    sim::Faults faults;
    faults.ignoresStop = true;
    faults.garbage = true;
    unit.setFaults(faults);

    EXPECT_FALSE(ConnectAt("115200"));

    const std::string sent = unit.received();
    std::size_t stops = 0;
    for (auto at = sent.find("STOP\r"); at != std::string::npos; at = sent.find("STOP\r", at + 1))
        ++stops;
    EXPECT_EQ(stops, 20u);
    EXPECT_EQ(sent.substr(sent.size() - 3), "OK\r");
}

class UnitStreamingFast : public LinkAgainstUnit {
protected:
    UnitStreamingFast() : LinkAgainstUnit(StreamingUnit(1)) {}
};

TEST_F(UnitStreamingFast, ThatNeverFallsSilentDoesNotKeepAQueryReadingForEver)
{
    ASSERT_TRUE(ConnectAt("115200"));
    sim::Faults faults;
    faults.ignoresStop = true;
    unit.setFaults(faults);
    unit.setOutputOn(true);

    RecordingView streamingView;
    link::QueryDevice(link, streamingView);

    EXPECT_TRUE(link.Echo()) << "the query ended";
}

class UnitAtAnotherRate : public LinkAgainstUnit {
protected:
    static sim::UnitOptions At9600()
    {
        auto options = StreamingUnit();
        options.lineRate = 9600;
        return options;
    }
    UnitAtAnotherRate() : LinkAgainstUnit(At9600()) {}
};

TEST_F(UnitAtAnotherRate, AWrongRateIsUnableToConnectAndTheRightOneConnects)
{
    EXPECT_FALSE(ConnectAt("19200"));
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(ConnectAt("9600"));
}

}  // namespace
}  // namespace qz5::test
