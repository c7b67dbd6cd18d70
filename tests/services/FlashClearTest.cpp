// The flash clear against the simulated unit: the confirmations, the serial number given back,
// the closing query, and the ends of a unit that rejects, stays busy or talks garbage.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "CaseName.h"
#include "ServicesTestSupport.h"
#include "services/FlashClear.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;
using services::FlashClearEnd;
using services::FlashClearRequest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kQuery = "Get Configuration?\nGet ID?\n";

sim::Faults Erasing(int confirmations)
{
    sim::Faults faults;
    faults.eraseConfirmations = confirmations;
    return faults;
}

class FlashClear : public ConnectedLink {
protected:
    explicit FlashClear(sim::UnitOptions options = QuietUnit()) : ConnectedLink(std::move(options)) {}

    FlashClearEnd Clear(FlashClearRequest request)
    {
        eventsBefore_ = view.Events().size();
        return services::ClearFlash(link, view, request);
    }

    std::vector<std::string> OutputLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& event : EventsAfter(eventsBefore_))
            if (event.rfind("output:", 0) == 0)
                lines.push_back(event.substr(7));
        return lines;
    }

    // The read lock is free: a query gets it and reads the unit.
    void ExpectLinkUsable()
    {
        const std::size_t pairsBefore = view.Pairs().size();
        link::QueryDevice(link, view);
        EXPECT_GT(view.Pairs().size(), pairsBefore);
    }

private:
    std::size_t eventsBefore_ = 0;
};

TEST_F(FlashClear, UnitThatAgreesAtOnceGetsNoConfirmation)
{
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::Done);
    EXPECT_EQ(unit.received(), std::string("Clear Flash\nSerial Number: 1234\n") + kQuery);
    EXPECT_THAT(Pauses(), ElementsAre(1000, 200));
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Serial Number: 1234", "Reget Info", "Done"));
    EXPECT_TRUE(link.Echo());
    EXPECT_TRUE(link.PortOpen());
    // The query at the end reads the unit's fresh state: the serial number is back.
    const auto pairs = view.Pairs();
    EXPECT_TRUE(std::find(pairs.begin(), pairs.end(), std::pair<std::string, std::string>("Serial Number", "1234")) !=
                pairs.end());
}

TEST_F(FlashClear, RestoreLineIsShownOnlyWithFullAccessAndRegetOnlyWithDebugAccess)
{
    EXPECT_EQ(Clear({1234, false, true}), FlashClearEnd::Done);
    EXPECT_EQ(unit.received(), std::string("Clear Flash\nSerial Number: 1234\n") + kQuery);
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Reget Info", "Done"));

    unit.clearReceived();
    EXPECT_EQ(Clear({1234, false, false}), FlashClearEnd::Done);
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Done"));
}

TEST_F(FlashClear, NoSerialNumberIsSentForZero)
{
    EXPECT_EQ(Clear({0, true, true}), FlashClearEnd::Done);
    EXPECT_EQ(unit.received(), std::string("Clear Flash\n") + kQuery);
    EXPECT_THAT(Pauses(), ElementsAre(1000));
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Reget Info", "Done"));
}

TEST(FlashClearSerialNumber, TextThatIsNoWholeNumberRestoresNothing)
{
    EXPECT_EQ(services::SerialNumberToRestore("1234"), 1234);
    EXPECT_EQ(services::SerialNumberToRestore(""), 0);
    EXPECT_EQ(services::SerialNumberToRestore("12a"), 0);
    EXPECT_EQ(services::SerialNumberToRestore("-5"), -5);  // not greater than 0: nothing restored
}

TEST_F(FlashClear, TransactionCommandsGoToTheSelectedUnit)
{
    view.SetSerial("1234");
    EXPECT_EQ(Clear({0, false, false}), FlashClearEnd::Done);
    EXPECT_EQ(unit.received(), "(1234, Clear Flash)\n(1234, Get Configuration?)\n(1234, Get ID?)\n");
}

class SlowFlashClear : public FlashClear, public ::testing::WithParamInterface<int> {
protected:
    SlowFlashClear() : FlashClear(QuietUnit(Erasing(GetParam()))) {}
};

TEST_P(SlowFlashClear, ConfirmsEveryThreeSecondsUntilTheUnitAgrees)
{
    const int confirmations = GetParam();
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::Done);
    std::string wire = "Clear Flash\n";
    for (int i = 0; i < confirmations; ++i)
        wire += "OK\n";
    EXPECT_EQ(unit.received(), wire + "Serial Number: 1234\n" + kQuery);
    std::vector<int> pauses(std::size_t(confirmations), 3000);
    pauses.insert(pauses.end(), {1000, 200});
    EXPECT_EQ(Pauses(), pauses);
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Serial Number: 1234", "Reget Info", "Done"));
}

INSTANTIATE_TEST_SUITE_P(Confirmations, SlowFlashClear, ::testing::Values(1, 2, 3), ::testing::PrintToStringParamName());

struct SilentCase {
    const char* name;
    sim::Faults faults;
};

void PrintTo(const SilentCase& testCase, std::ostream* out) { *out << testCase.name; }

class SilentFlashClear : public FlashClear, public ::testing::WithParamInterface<SilentCase> {};

// OK only to the fourth confirmation counts as no answer at all: the link goes down as the
// Connect button takes it down, and the unit is told to resume its output.
TEST_P(SilentFlashClear, FourUnansweredConfirmationsDisconnect)
{
    unit.setFaults(GetParam().faults);
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::TimedOut);
    ASSERT_TRUE(unit.waitForReceived("Start\n", 5s));
    EXPECT_EQ(unit.received(), "Clear Flash\nOK\nOK\nOK\nOK\nStart\n");
    EXPECT_THAT(Pauses(), ElementsAre(3000, 3000, 3000, 3000));
    EXPECT_FALSE(link.PortOpen());
    const auto events = EventsAfter(0);
    EXPECT_THAT(events, ::testing::Contains("disconnected"));
    EXPECT_EQ(events.back(), "flag cleared");
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait....."));
}

sim::Faults Garbage()
{
    sim::Faults faults;
    faults.garbage = true;
    return faults;
}

sim::Faults Mute()
{
    sim::Faults faults;
    faults.silent = true;
    return faults;
}

INSTANTIATE_TEST_SUITE_P(Units, SilentFlashClear,
                         ::testing::Values(SilentCase{"OkOnlyToTheFourthConfirmation", Erasing(4)},
                                           SilentCase{"ErasingForever", Erasing(-1)},
                                           SilentCase{"Garbage", Garbage()}, SilentCase{"Mute", Mute()}),
                         testsupport::CaseName());

// The device vanishes during a confirmation pause: the clear ends after that pause, writes nothing
// more, and leaves the link to its lost-line path, which the receive thread starts at once.
TEST_F(FlashClear, ADeviceThatVanishesDuringTheClearEndsItAtOnce)
{
    unit.setFaults(Erasing(-1));
    int pauses = 0;
    link.SetPauser([&](std::chrono::milliseconds) {
        ++pauses;
        unit.hangUp();
    });
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::LineLost);
    EXPECT_EQ(pauses, 1);
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait....."));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!view.Has("line lost") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(view.Has("line lost"));
    EXPECT_THAT(view.Events(), Not(::testing::Contains("disconnected"))) << "no Start to a vanished device";
}

TEST_F(FlashClear, NoAnswerToTheSerialNumberDisconnects)
{
    sim::Faults faults;
    // The unit agrees to the clear, then falls silent before the serial number.
    std::thread silencer([&] {
        if (unit.waitForReceived("Clear Flash\n", 5s)) {
            faults.silent = true;
            std::this_thread::sleep_for(50ms);  // after its "OK" has gone out
            unit.setFaults(faults);
        }
    });
    const FlashClearEnd end = Clear({1234, true, true});
    silencer.join();
    EXPECT_EQ(end, FlashClearEnd::TimedOut);
    ASSERT_TRUE(unit.waitForReceived("Start\n", 5s));
    EXPECT_EQ(unit.received(), "Clear Flash\nSerial Number: 1234\nStart\n");
    EXPECT_THAT(Pauses(), ElementsAre(1000, 200, 200, 200, 200));
    EXPECT_FALSE(link.PortOpen());
}

// Mended: a rejected flash clear no longer ends the program. Nothing more is sent, and the link is
// left as it was: lock free, echo on, port open.
TEST_F(FlashClear, RejectEndsTheTransactionCleanly)
{
    sim::Faults faults;
    faults.rejectAll = true;
    unit.setFaults(faults);
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::Rejected);
    EXPECT_EQ(unit.received(), "Clear Flash\n");
    EXPECT_TRUE(Pauses().empty());
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait....."));
    EXPECT_TRUE(link.Echo());
    EXPECT_TRUE(link.PortOpen());
    EXPECT_THAT(view.Events(), Not(::testing::Contains("disconnected")));
    unit.clearReceived();
    ExpectLinkUsable();
    EXPECT_EQ(unit.received(), kQuery);
}

// The unit's "OK" reaches the link one byte per read: the read after "Clear Flash" gets nothing,
// the reads after the confirmations get "O", "K", CR and LF. No read holds "OK", so the clear ends
// as with a unit that never agrees.
TEST_F(FlashClear, OkSplitAcrossReadsIsNotSeenAsOk)
{
    sim::Faults faults;
    faults.splitEvery = 1;
    faults.holdsEachPiece = true;
    unit.setFaults(faults);
    std::vector<int> pauses;
    link.SetPauser([&](std::chrono::milliseconds pause) {
        pauses.push_back(int(pause.count()));
        // One more byte goes out; once the unit holds the next one, it is all the next read gets.
        unit.releaseHeldReply();
        EXPECT_TRUE(unit.waitForHeldReply(5s));
    });

    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::TimedOut);

    unit.setFaults({});
    unit.releaseHeldReply();
    ASSERT_TRUE(unit.waitForReceived("Start\n", 5s));
    EXPECT_EQ(unit.received(), "Clear Flash\nOK\nOK\nOK\nOK\nStart\n");
    EXPECT_THAT(pauses, ElementsAre(3000, 3000, 3000, 3000));
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait....."));
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(EventsAfter(0).back(), "flag cleared");
}

}  // namespace
}  // namespace qz5::test
