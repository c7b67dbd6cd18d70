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

// The upper bound for each wait on the real pseudo-terminal; a wait returns early once its
// condition holds.
constexpr auto kWait = 5s;

// A unit that streams without the pauses between vehicles.
sim::UnitOptions StreamingUnit(int intervalMs = 20)
{
    sim::UnitOptions options;
    // Twenty milliseconds by default; together with a zero gap, this gives an even stream with no
    // bursts.
    options.streamIntervalMs = intervalMs;
    options.vehicleGapMs = 0;
    return options;
}

// Each test gets a fresh simulated unit; it is declared before link, so its pseudo-terminal exists
// before the link is built.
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
    // The window is told it is connected first, and its controls are turned on last.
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
    // Output starts only after the connect, so any line that shows up was read by the receive
    // thread.
    unit.setOutputOn(true);
    EXPECT_TRUE(view.WaitForReceived("\r\n", kWait));
}

TEST_F(LinkAgainstUnit, QuickConnectSendsNothingAndShowsTheStream)
{
    // Quick connect writes no bytes at all, so the stream shown is the only sign that the link
    // works.
    ASSERT_TRUE(ConnectAt("115200", true));

    EXPECT_TRUE(view.WaitForReceived("\r\n", kWait));
    EXPECT_EQ(unit.received(), "");
    EXPECT_TRUE(view.Pairs().empty());
    EXPECT_TRUE(link.Echo());
}

TEST_F(LinkAgainstUnit, AFailedAttemptLeavesThePortFreeForOthers)
{
    sim::Faults garbage;
    garbage.garbage = true;
    unit.setFaults(garbage);

    EXPECT_FALSE(ConnectAt("115200"));
    // This quick connect can open the port only if the failed attempt closed it.
    EXPECT_TRUE(ConnectAt("115200", true)) << "the port stayed locked after the failed attempt";
}

TEST_F(LinkAgainstUnit, ANameWithoutDeviceFailsWithoutSendingAnything)
{
    // An empty device path fails before a single byte is written.
    EXPECT_FALSE(link::Connect(link, view, {"", "9600", false}));
    EXPECT_TRUE(view.Has("unable to connect"));
    EXPECT_EQ(unit.received(), "");
}

class UnitWithTraffic : public LinkAgainstUnit {
protected:
    // Readings in bursts, one burst per passing vehicle, as a unit at the roadside sends them.
    static sim::UnitOptions Traffic()
    {
        sim::UnitOptions options;
        options.streamIntervalMs = 20;
        // The vehicle gap keeps its default here, so readings come in bursts rather than evenly.
        return options;
    }
    UnitWithTraffic() : LinkAgainstUnit(Traffic()) {}
};

TEST_F(UnitWithTraffic, AQueryWhileTheUnitStreamsGetsEveryReportLine)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.setOutputOn(true);
    // The query starts only once the stream is flowing, and it must still collect every report key
    // among the speed lines.
    ASSERT_TRUE(view.WaitForReceived("\r\n", kWait));

    RecordingView queryView;
    link::QueryDevice(link, queryView);

    EXPECT_EQ(KeysOf(queryView.Pairs()), ReportKeys());
}

// The read lock guards reading only: a line goes out while a transaction holds the lock.
TEST_F(LinkAgainstUnit, WritesNeverWaitForTheReadLock)
{
    ASSERT_TRUE(ConnectAt("115200", true));
    unit.clearReceived();
    // The test thread holds the read lock for the whole check, so the sender's write can succeed
    // only if writing ignores that lock.
    std::lock_guard reading(link.ReadLock());
    std::thread sender([&] { link.SendDeviceCommand("Log Test\n"); });
    EXPECT_TRUE(unit.waitForReceived("Log Test\n", kWait));
    sender.join();
}

TEST_F(LinkAgainstUnit, DisconnectResumesTheOutputAndClosesThePort)
{
    ASSERT_TRUE(ConnectAt("115200"));
    unit.clearReceived();

    link::Disconnect(link, view);

    // Disconnect sends Start to resume the unit's output, and it is echoed because echo is still
    // on at that point.
    EXPECT_TRUE(unit.waitForReceived("Start\n", kWait));
    EXPECT_EQ(unit.received(), "Start\n");
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(link.Echo());
    const auto events = view.Events();
    // The connected flag is the last thing cleared.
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
        // While this thread holds the read lock, the receive thread cannot take the reply, so for
        // 300 ms nothing new reaches the view.
        std::lock_guard guard(link.ReadLock());
        link.SendDeviceCommand("Time?\n");
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(view.Received(), shownBefore);
        const std::string reply = link.ReadReplyChunk();
        EXPECT_NE(reply.find('/'), std::string::npos) << reply;
        EXPECT_EQ(reply.find('\r'), std::string::npos) << "CR LF reads as LF";
    }
}

class UnitAtAnotherRate : public LinkAgainstUnit {
protected:
    static sim::UnitOptions At9600()
    {
        auto options = StreamingUnit();
        // The unit answers only at 9600.
        options.lineRate = 9600;
        return options;
    }
    UnitAtAnotherRate() : LinkAgainstUnit(At9600()) {}
};

TEST_F(UnitAtAnotherRate, AWrongRateIsUnableToConnectAndTheRightOneConnects)
{
    // At 19200 the handshake fails and the port is closed again, leaving it free for the next
    // attempt.
    EXPECT_FALSE(ConnectAt("19200"));
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(ConnectAt("9600"));
}

}  // namespace
}  // namespace qz5::test
