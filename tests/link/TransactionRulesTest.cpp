// The rules of the link's sequences against a scripted unit on a fake clock: what the unit
// receives, byte for byte and in order, what reaches the window, and how long the sequence waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "InterpretedUnit.h"
#include "LinkTestSupport.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;
using Pauses = std::vector<std::chrono::milliseconds>;

class ScriptedLink : public ::testing::Test {
protected:
    // Goes through the free function link::Connect with a fixed device path; the rate is passed as
    // text, and quick selects the quick connect.
    bool ConnectAt(const std::string& baud = "115200", bool quick = false)
    {
        return link::Connect(link, view, {"/dev/ttyS0", baud, quick});
    }
    // A connect whose receive thread has ended, so that only the test reads.
    void ConnectAndStopReceiving()
    {
        ASSERT_TRUE(ConnectAt());
        link.StopReceiving();
        // Drops the handshake's bytes from the unit's record, so each later Received() check holds
        // only what the test itself sends.
        unit.ClearReceived();
    }

    // Declared before link on purpose: members are built in declaration order, and link's
    // initializer uses view, unit.Opener() and clock.
    FakeClock clock;
    InterpretedUnit unit{clock};
    RecordingView view;
    link::Link link{view, unit.Opener(), clock};
};

TEST_F(ScriptedLink, HandshakeQuietsTheUnitThenQueriesAndPausesAfterTheAttempt)
{
    ASSERT_TRUE(ConnectAt());

    // An exact match: STOP and OK end in CR, the two queries in LF, so any extra, missing or
    // reordered byte fails here.
    EXPECT_EQ(unit.Received(), "STOP\rOK\rGet Configuration?\nGet ID?\n");
    EXPECT_EQ(KeysOf(view.Pairs()), ReportKeys());
    // The pauses are compared as one whole list, so an added pause or a changed length fails as
    // well.
    EXPECT_EQ(clock.Sleeps(), (Pauses{5ms, 12ms, 250ms}));
    // The timeouts put on the port must equal the table's entry for the rate typed.
    EXPECT_EQ(unit.Timeouts(), link::TimeoutsForBaudText("115200"));
}

TEST_F(ScriptedLink, ASilentUnitGetsOneStopAndOneAcknowledgeRequest)
{
    unit.SetFaults({.silent = true});

    EXPECT_FALSE(ConnectAt());
    // The first read after STOP is already silent, so no second STOP goes out; the acknowledge
    // request then meets silence too.
    EXPECT_EQ(unit.Received(), "STOP\rOK\r");
    EXPECT_TRUE(view.Has("unable to connect"));
    EXPECT_FALSE(link.PortOpen());
    // The same pauses as a successful connect: a failed handshake neither adds a pause nor skips
    // one.
    EXPECT_EQ(clock.Sleeps(), (Pauses{5ms, 12ms, 250ms}));
}

// The acknowledge answer must come in the last read: an "OK" that answered the stop request
// does not count.
TEST_F(ScriptedLink, AnOkLeftOverFromTheStopLoopDoesNotCount)
{
    // The STOP reply is an OK line followed by an empty read; the empty read is what ends the stop
    // loop.
    unit.On("STOP\r", {"OK\r\n", ""});
    // The acknowledge request itself gets no answer, so the only OK the link ever sees is the
    // stale one.
    unit.On("OK\r", "");

    EXPECT_FALSE(ConnectAt());
    EXPECT_EQ(unit.Received(), "STOP\rOK\r") << "one stop: the OK answer was read, then a silent read";
    EXPECT_TRUE(view.Has("unable to connect"));
}

TEST_F(ScriptedLink, AUnitThatNeverFallsSilentGetsTwentyStopsThenTheAcknowledgeRequest)
{
    unit.On("OK\r", "");
    // Every read finds a speed line, so the stop loop never sees silence and runs to its limit.
    unit.KeepTalking("+045.2 MPH\r\n");

    EXPECT_FALSE(ConnectAt());

    const std::string sent = unit.Received();
    std::size_t stops = 0;
    // "STOP\r" cannot overlap itself, so searching again from one past each hit counts every
    // request exactly once.
    for (auto at = sent.find("STOP\r"); at != std::string::npos; at = sent.find("STOP\r", at + 1))
        ++stops;
    EXPECT_EQ(stops, 20u);
    // The last three bytes must be the acknowledge request, which goes out only after the
    // twentieth STOP.
    EXPECT_EQ(sent.substr(sent.size() - 3), "OK\r");
}

TEST_F(ScriptedLink, AUnitThatNeverFallsSilentDoesNotKeepAQueryReadingForEver)
{
    ConnectAndStopReceiving();
    unit.KeepTalking("+045.2 MPH\r\n");

    RecordingView streamingView;
    // Returning at all is part of the check: with a unit that never stops, a query that waits for
    // silence would not return.
    link::QueryDevice(link, streamingView);

    EXPECT_TRUE(link.Echo()) << "the query ended";
    EXPECT_EQ(unit.Received(), "Get Configuration?\nGet ID?\n");
}

TEST_F(ScriptedLink, RepliesSplitAtEveryByteReachTheWindowWhole)
{
    ConnectAndStopReceiving();
    // The handshake's pairs, passed through WithoutClock, are the reference that each variant
    // below must match.
    const auto whole = WithoutClock(view.Pairs());

    // Replies now arrive in pieces, so the parser must join a line across several reads.
    unit.SetFaults({.splitEvery = 7});
    RecordingView splitView;
    link::QueryDevice(link, splitView);

    EXPECT_EQ(WithoutClock(splitView.Pairs()), whole);
}

TEST_F(ScriptedLink, EveryLineEndFormGivesTheSamePairs)
{
    ConnectAndStopReceiving();
    const auto reference = WithoutClock(view.Pairs());
    // CR alone, LF alone and LF CR: each form must give the same pairs as the handshake did.
    for (const char* lineEnd : {"\r", "\n", "\n\r"}) {
        unit.SetFaults({.lineEnd = lineEnd});
        RecordingView lineEndView;
        link::QueryDevice(link, lineEndView);
        EXPECT_EQ(WithoutClock(lineEndView.Pairs()), reference) << "line end of " << std::string(lineEnd).size() << " bytes";
    }
}

TEST_F(ScriptedLink, TheQueryHandsOnBothAnswersAsTheUnitWroteThem)
{
    ConnectAndStopReceiving();
    // Pieces of five bytes and LF CR line ends check that the raw answers keep the unit's own line
    // ends.
    unit.SetFaults({.splitEvery = 5, .lineEnd = "\n\r"});
    RecordingView answersView;

    link::QueryDevice(link, answersView);

    const auto [configuration, identity] = answersView.Answers();
    // rfind at position 0 is a prefix test: the configuration answer must begin with its dashed
    // rule line.
    EXPECT_EQ(configuration.rfind("--------\n\r", 0), 0u) << configuration;
    EXPECT_NE(configuration.find("\n\rSpeed Format: MPH\n\r"), std::string::npos);
    // The configuration answer must not run on into the identity answer.
    EXPECT_EQ(configuration.find("Copyright"), std::string::npos);
    EXPECT_NE(identity.find("Copyright (c) 2006 Tavrin\n\r"), std::string::npos) << identity;
}

TEST_F(ScriptedLink, AReportLineLongerThanTheBufferEndsTheFirstCollectionOnly)
{
    ConnectAndStopReceiving();
    unit.SetFaults({.longConfigLine = true});
    RecordingView longLineView;

    link::QueryDevice(link, longLineView);

    // Both queries still go out, even though the first collection ended early.
    EXPECT_EQ(unit.Received(), "Get Configuration?\nGet ID?\n");
    EXPECT_FALSE(longLineView.Pairs().empty()) << "the lines before the long one were applied";
    const auto events = longLineView.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const auto& e) { return e.rfind("copyright:", 0) == 0; }))
        << "the identity reply was still read";
    EXPECT_TRUE(link.Echo());
}

TEST_F(ScriptedLink, AddressedCommandsCarryTheSelectedSerialNumber)
{
    // Set before connecting, the address wraps each query as (address, command), while STOP and OK
    // still go out bare.
    link.SetUnitAddress("1234");
    ASSERT_TRUE(ConnectAt());
    EXPECT_EQ(unit.Received(), "STOP\rOK\r(1234, Get Configuration?)\n(1234, Get ID?)\n");
    EXPECT_EQ(KeysOf(view.Pairs()), ReportKeys());
}

TEST_F(ScriptedLink, CommandsAreEchoedOnlyWhileEchoIsOn)
{
    ConnectAndStopReceiving();

    link.SendDeviceCommand("OK\n");
    link.SetEcho(false);
    link.SendDeviceCommand("Reboot\n");
    // The address takes effect from here on: Reboot went out bare, Stop goes out wrapped, and its
    // echo shows the wrapped form.
    link.SetUnitAddress("77");
    link.SetEcho(true);
    link.SendDeviceCommand("Stop\n");

    EXPECT_EQ(unit.Received(), "OK\nReboot\n(77, Stop)\n");
    EXPECT_TRUE(view.Has("echo:>OK"));
    EXPECT_FALSE(view.Has("echo:>Reboot"));
    EXPECT_TRUE(view.Has("echo:>(77, Stop)"));
}

// A pause looks at the line before it waits: on a line that has gone it ends at once.
TEST_F(ScriptedLink, APauseOnALineThatHasGoneEndsAtOnce)
{
    ConnectAndStopReceiving();
    // Sleeps(pausesBefore) then lists only the pauses taken after this point.
    const std::size_t pausesBefore = clock.Sleeps().size();
    unit.HangUp();

    link.Pause(1000ms);

    EXPECT_TRUE(clock.Sleeps(pausesBefore).empty());
    // The pause is what notices the lost line.
    EXPECT_TRUE(link.PortLost());
}

TEST_F(ScriptedLink, GetInfoStopsTheOutputUnechoedASecondApartAndQueriesBetweenItsLines)
{
    ConnectAndStopReceiving();
    // GetInfo must apply exactly as many pairs as the handshake did.
    const long reportLines = long(view.Pairs().size());
    const std::size_t pausesBefore = clock.Sleeps().size();
    RecordingView infoView;

    link::GetInfo(link, infoView);

    EXPECT_EQ(unit.Received(), "Stop\nStop\nGet Configuration?\nGet ID?\n");
    // The two Stops are a second apart, and the query itself adds no pause.
    EXPECT_EQ(clock.Sleeps(pausesBefore), (Pauses{1000ms, 1000ms}));
    const auto events = infoView.Events();
    const auto first = std::find(events.begin(), events.end(), "output:Reget Info");
    const auto last = std::find(events.begin(), events.end(), "output:Done");
    ASSERT_NE(first, events.end());
    ASSERT_NE(last, events.end());
    // Pairs are counted only between "Reget Info" and "Done", so all of them must land between
    // those two lines.
    EXPECT_EQ(std::count_if(first, last, [](const auto& e) { return e.rfind("pair:", 0) == 0; }), reportLines);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.rfind("echo:", 0) == 0; }), 0);
}

TEST_F(ScriptedLink, AHangUpDuringAQueryEndsItWithoutHangingOrSpinning)
{
    ConnectAndStopReceiving();
    unit.HangUp();
    RecordingView afterHangUp;

    link::QueryDevice(link, afterHangUp);

    EXPECT_TRUE(afterHangUp.Pairs().empty());
    EXPECT_TRUE(link.Echo());
    // Disconnect after the line is lost must still close the port.
    link::Disconnect(link, view);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(ScriptedLink, ATypedRateOpensAtItsLineRateWithItsTier)
{
    for (const char* baud : {"2400", "9600", "115200"}) {
        // Silence fails each attempt, so every rate in the list gets its own open.
        unit.SetFaults({.silent = true});
        EXPECT_FALSE(ConnectAt(baud));
        // The second member of the latest open is the line rate the port was opened at.
        EXPECT_EQ(unit.Opens().back().second, link::LineRateForBaudText(baud)) << baud;
        EXPECT_EQ(unit.Timeouts(), link::TimeoutsForBaudText(baud)) << baud;
    }
}

}  // namespace
}  // namespace qz5::test
