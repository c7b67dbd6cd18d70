// The flash clear's rules against a scripted unit that answers as the simulated one, on a fake
// clock: the confirmations and their pacing, the serial number given back, the closing query, and
// the ends of a unit that rejects, stays busy, falls silent or talks garbage.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CaseName.h"
#include "FakeClock.h"
#include "InterpretedUnit.h"
#include "../link/LinkTestSupport.h"
#include "services/FlashClear.h"

namespace qz5::test {
namespace {

using services::FlashClearEnd;
using services::FlashClearRequest;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr const char* kQuery = "Get Configuration?\nGet ID?\n";

sim::Faults Erasing(int confirmations)
{
    return {.eraseConfirmations = confirmations};
}

class ScriptedFlashClear : public ::testing::Test {
protected:
    explicit ScriptedFlashClear(sim::Faults faults = {}) : unit(clock, std::move(faults))
    {
        // A quick connect whose receive thread has ended: the clear's reads are the only ones.
        EXPECT_TRUE(link::Connect(link, view, {"/dev/ttyS0", "115200", true}));
        link.StopReceiving();
        unit.ClearReceived();
        pausesBefore_ = clock.Sleeps().size();
    }

    FlashClearEnd Clear(FlashClearRequest request)
    {
        eventsBefore_ = view.Events().size();
        return services::ClearFlash(link, view, request);
    }

    // The pauses of the clear, in milliseconds.
    std::vector<int> Pauses() const
    {
        std::vector<int> pauses;
        const auto sleeps = clock.Sleeps();
        for (std::size_t i = pausesBefore_; i < sleeps.size(); ++i)
            pauses.push_back(int(sleeps[i].count()));
        return pauses;
    }

    std::vector<std::string> OutputLines() const { return view.OutputLinesAfter(eventsBefore_); }

    // The read lock is free: a query gets it and reads the unit.
    void ExpectLinkUsable()
    {
        const std::size_t pairsBefore = view.Pairs().size();
        link::QueryDevice(link, view);
        EXPECT_GT(view.Pairs().size(), pairsBefore);
    }

    FakeClock clock;
    InterpretedUnit unit;
    RecordingView view;
    link::Link link{view, unit.Opener(), clock};

private:
    std::size_t pausesBefore_ = 0;
    std::size_t eventsBefore_ = 0;
};

TEST_F(ScriptedFlashClear, UnitThatAgreesAtOnceGetsNoConfirmation)
{
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::Done);
    EXPECT_EQ(unit.Received(), std::string("Clear Flash\nSerial Number: 1234\n") + kQuery);
    EXPECT_THAT(Pauses(), ElementsAre(1000, 200));
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Serial Number: 1234", "Reget Info", "Done"));
    EXPECT_TRUE(link.Echo());
    EXPECT_TRUE(link.PortOpen());
    // The query at the end reads the unit's fresh state: the serial number is back.
    const auto pairs = view.Pairs();
    EXPECT_TRUE(std::find(pairs.begin(), pairs.end(), std::pair<std::string, std::string>("Serial Number", "1234")) !=
                pairs.end());
}

TEST_F(ScriptedFlashClear, RestoreLineIsShownOnlyWithFullAccessAndRegetOnlyWithDebugAccess)
{
    EXPECT_EQ(Clear({1234, false, true}), FlashClearEnd::Done);
    EXPECT_EQ(unit.Received(), std::string("Clear Flash\nSerial Number: 1234\n") + kQuery);
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Reget Info", "Done"));

    unit.ClearReceived();
    EXPECT_EQ(Clear({1234, false, false}), FlashClearEnd::Done);
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Done"));
}

TEST_F(ScriptedFlashClear, NoSerialNumberIsSentForZero)
{
    EXPECT_EQ(Clear({0, true, true}), FlashClearEnd::Done);
    EXPECT_EQ(unit.Received(), std::string("Clear Flash\n") + kQuery);
    EXPECT_THAT(Pauses(), ElementsAre(1000));
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait.....", "Reget Info", "Done"));
}

TEST_F(ScriptedFlashClear, TransactionCommandsGoToTheSelectedUnit)
{
    link.SetUnitAddress("1234");
    EXPECT_EQ(Clear({0, false, false}), FlashClearEnd::Done);
    EXPECT_EQ(unit.Received(), "(1234, Clear Flash)\n(1234, Get Configuration?)\n(1234, Get ID?)\n");
}

class SlowFlashClear : public ScriptedFlashClear, public ::testing::WithParamInterface<int> {
protected:
    SlowFlashClear() : ScriptedFlashClear(Erasing(GetParam())) {}
};

TEST_P(SlowFlashClear, ConfirmsEveryThreeSecondsUntilTheUnitAgrees)
{
    const int confirmations = GetParam();
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::Done);
    std::string wire = "Clear Flash\n";
    for (int i = 0; i < confirmations; ++i)
        wire += "OK\n";
    EXPECT_EQ(unit.Received(), wire + "Serial Number: 1234\n" + kQuery);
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

class SilentFlashClear : public ScriptedFlashClear, public ::testing::WithParamInterface<SilentCase> {
protected:
    SilentFlashClear() : ScriptedFlashClear(GetParam().faults) {}
};

// OK only to the fourth confirmation counts as no answer at all: the link goes down as the
// Connect button takes it down, and the unit is told to resume its output.
TEST_P(SilentFlashClear, FourUnansweredConfirmationsDisconnect)
{
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::TimedOut);
    ASSERT_TRUE(unit.WaitForReceived("Start\n"));
    EXPECT_EQ(unit.Received(), "Clear Flash\nOK\nOK\nOK\nOK\nStart\n");
    EXPECT_THAT(Pauses(), ElementsAre(3000, 3000, 3000, 3000));
    EXPECT_FALSE(link.PortOpen());
    const auto events = view.Events();
    EXPECT_THAT(events, ::testing::Contains("disconnected"));
    EXPECT_EQ(events.back(), "flag cleared");
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait....."));
}

sim::Faults Garbage()
{
    return {.garbage = true};
}

sim::Faults Mute()
{
    return {.silent = true};
}

INSTANTIATE_TEST_SUITE_P(Units, SilentFlashClear,
                         ::testing::Values(SilentCase{"OkOnlyToTheFourthConfirmation", Erasing(4)},
                                           SilentCase{"ErasingForever", Erasing(-1)}, SilentCase{"Garbage", Garbage()},
                                           SilentCase{"Mute", Mute()}),
                         testsupport::CaseName());

TEST_F(ScriptedFlashClear, NoAnswerToTheSerialNumberDisconnects)
{
    // The unit agrees to the clear, then falls silent before the serial number.
    unit.On("Serial Number: 1234\n", "");
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::TimedOut);
    EXPECT_EQ(unit.Received(), "Clear Flash\nSerial Number: 1234\nStart\n");
    EXPECT_THAT(Pauses(), ElementsAre(1000, 200, 200, 200, 200));
    EXPECT_FALSE(link.PortOpen());
}

// Mended: a rejected flash clear no longer ends the program. Nothing more is sent, and the link is
// left as it was: lock free, echo on, port open.
TEST_F(ScriptedFlashClear, RejectEndsTheTransactionCleanly)
{
    unit.SetFaults({.rejectAll = true});
    EXPECT_EQ(Clear({1234, true, true}), FlashClearEnd::Rejected);
    EXPECT_EQ(unit.Received(), "Clear Flash\n");
    EXPECT_TRUE(Pauses().empty());
    EXPECT_THAT(OutputLines(), ElementsAre("Please Wait....."));
    EXPECT_TRUE(link.Echo());
    EXPECT_TRUE(link.PortOpen());
    EXPECT_THAT(view.Events(), Not(::testing::Contains("disconnected")));
    unit.ClearReceived();
    ExpectLinkUsable();
    EXPECT_EQ(unit.Received(), kQuery);
}

}  // namespace
}  // namespace qz5::test
