// "Get Radar Date": what the unit receives and what fills the boxes, against the simulated unit
// on a pseudo-terminal and, for each kind of answer, against a scripted unit on a fake clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "CaseName.h"
#include "FakeClock.h"
#include "InterpretedUnit.h"
#include "ServicesTestSupport.h"
#include "services/Clock.h"

namespace qz5::test {
namespace {

using services::ClockField;
using ::testing::ElementsAre;

// Stands in for the window. It records the text last put in each clock box, the number of fills,
// and every line added to the Output pane.
class RecordingClock : public services::ClockView {
public:
    void FillClockBox(ClockField field, const std::string& text) override
    {
        // A repeated field overwrites its earlier text, so boxes keeps one value per field while
        // fills counts every call.
        boxes[field] = text;
        ++fills;
    }
    void AppendOutputLine(const std::string& line) override { output.push_back(line); }

    std::map<ClockField, std::string> boxes;
    int fills = 0;
    std::vector<std::string> output;
};

// Reads against the simulated unit behind the already-open link from ConnectedLink; unit, view and
// link come from that fixture.
class ClockRead : public ConnectedLink {
protected:
    void Read() { services::ReadRadarClock(link, clock); }

    RecordingClock clock;
};

TEST_F(ClockRead, UnitClockFillsTheBoxesInOneAttemptWithoutEcho)
{
    // One question gets a full answer: six boxes filled, no output lines, and no echo of the
    // question in the view during the read.
    Read();
    EXPECT_EQ(unit.received(), "Time?\n");
    ASSERT_EQ(clock.boxes.size(), 6u);
    EXPECT_EQ(clock.boxes[ClockField::Year], "2006");
    EXPECT_EQ(clock.boxes[ClockField::Month], "10");
    EXPECT_EQ(clock.boxes[ClockField::Day], "23");
    EXPECT_TRUE(clock.output.empty());
    EXPECT_FALSE(view.Has("echo:>Time?"));
    // Echo is on again after the read, even though it was kept out of the view during it.
    EXPECT_TRUE(link.Echo());
}

// One answer case holds the clock line the unit replies with, the boxes and output lines expected,
// and every byte the unit must receive.
struct ReplyCase {
    const char* name;
    const char* line;
    std::map<ClockField, std::string> boxes;
    std::vector<std::string> output;
    const char* wire;
};

// Lets gtest print a case by its name rather than by its fields.
void PrintTo(const ReplyCase& testCase, std::ostream* out) { *out << testCase.name; }

// The unit's answers to "Time?" as the simulated unit gives them, read in no time.
class ScriptedClockRead : public ::testing::Test {
protected:
    // The interpreted unit runs on the fake clock, so its read timeouts pass without real waiting.
    // The faults shape how it answers.
    explicit ScriptedClockRead(sim::Faults faults = {}) : unit(fakeClock, std::move(faults))
    {
        EXPECT_TRUE(link.OpenPort("/dev/ttyS0", "115200"));
    }

    void Read() { services::ReadRadarClock(link, clock); }

    FakeClock fakeClock;
    InterpretedUnit unit;
    RecordingView view;
    link::Link link{view, unit.Opener(), fakeClock};
    RecordingClock clock;
};

class ClockReplies : public ScriptedClockRead, public ::testing::WithParamInterface<ReplyCase> {
protected:
    // Each case's line becomes the unit's clock fault, so the unit answers Time? with exactly that
    // line.
    ClockReplies() : ScriptedClockRead({.clockLine = GetParam().line}) {}
};

TEST_P(ClockReplies, FillWhatWasReadAndReportThreeFailures)
{
    Read();
    // A line that reads fully costs one question. A failing one costs three, because the read asks
    // up to three times before it reports.
    EXPECT_EQ(unit.Received(), GetParam().wire);
    EXPECT_EQ(clock.boxes, GetParam().boxes);
    EXPECT_EQ(clock.output, GetParam().output);
    EXPECT_TRUE(link.Echo());
}

const char* const kOneAsk = "Time?\n";
const char* const kThreeAsks = "Time?\nTime?\nTime?\n";

// A failed read still fills the boxes it could read, as DashInTheTime shows with only the date. It
// then reports the raw line after '=', and an empty line gives '=' alone.
INSTANTIATE_TEST_SUITE_P(
    UnitAnswers, ClockReplies,
    ::testing::Values(
        ReplyCase{"TwoDigitTime", "2006/10/23 14:05:09",
                  {{ClockField::Year, "2006"}, {ClockField::Month, "10"}, {ClockField::Day, "23"},
                   {ClockField::Hour, "14"}, {ClockField::Minute, "05"}, {ClockField::Second, "09"}},
                  {},
                  kOneAsk},
        ReplyCase{"OneDigitTime", "2006/10/23 9:5:7",
                  {{ClockField::Year, "2006"}, {ClockField::Month, "10"}, {ClockField::Day, "23"},
                   {ClockField::Hour, "9"}, {ClockField::Minute, "5"}, {ClockField::Second, "7"}},
                  {},
                  kOneAsk},
        ReplyCase{"ExtraSlashInTheDay", "1/2/3/4 5:6:7",
                  {{ClockField::Year, "1"}, {ClockField::Month, "2"}, {ClockField::Day, "3/4"},
                   {ClockField::Hour, "5"}, {ClockField::Minute, "6"}, {ClockField::Second, "7"}},
                  {},
                  kOneAsk},
        // Upper-cased as read; no numeric check.
        ReplyCase{"LowerCaseLetters", "ab/cd/ef gh:ij:kl",
                  {{ClockField::Year, "AB"}, {ClockField::Month, "CD"}, {ClockField::Day, "EF"},
                   {ClockField::Hour, "GH"}, {ClockField::Minute, "IJ"}, {ClockField::Second, "KL"}},
                  {},
                  kOneAsk},
        ReplyCase{"DateOnly", "2006/10/23", {}, {"Unable to read time:", "=2006/10/23"}, kThreeAsks},
        ReplyCase{"DashInTheTime", "2006/10/23 14-05",
                  {{ClockField::Year, "2006"}, {ClockField::Month, "10"}, {ClockField::Day, "23"}},
                  {"Unable to read time:", "=2006/10/23 14-05"},
                  kThreeAsks},
        ReplyCase{"Empty", "", {}, {"Unable to read time:", "="}, kThreeAsks}),
    testsupport::CaseName());

// A unit that never answers gets the same three questions, and the failure line has nothing after
// '='.
TEST_F(ScriptedClockRead, SilentUnitGetsThreeQuestionsAndAnEmptyFailureLine)
{
    unit.SetFaults({.silent = true});
    Read();
    EXPECT_EQ(unit.Received(), kThreeAsks);
    EXPECT_TRUE(clock.boxes.empty());
    EXPECT_THAT(clock.output, ElementsAre("Unable to read time:", "="));
}

// Garbage from the pseudo-terminal unit fails all three attempts. Only the first output line is
// checked, since the second one carries what arrived.
TEST_F(ClockRead, GarbageFailsEveryAttemptAndFillsNothing)
{
    sim::Faults faults;
    faults.garbage = true;
    unit.setFaults(faults);
    Read();
    EXPECT_EQ(unit.received(), kThreeAsks);
    EXPECT_TRUE(clock.boxes.empty());
    ASSERT_EQ(clock.output.size(), 2u);
    EXPECT_EQ(clock.output[0], "Unable to read time:");
}

TEST_F(ScriptedClockRead, QuestionsGoToTheSelectedUnit)
{
    // With an address set, each question goes out as "(address, question)" on the wire.
    link.SetUnitAddress("1234");
    Read();
    EXPECT_EQ(unit.Received(), "(1234, Time?)\n");
    EXPECT_EQ(clock.boxes.size(), 6u);

    unit.ClearReceived();
    // Resets the recorder so that the second read starts with no boxes and no output lines.
    clock = {};
    link.SetUnitAddress("99");  // another unit: nobody answers
    Read();
    // The silent address gets three addressed questions, just as a silent unit does.
    EXPECT_EQ(unit.Received(), "(99, Time?)\n(99, Time?)\n(99, Time?)\n");
    EXPECT_THAT(clock.output, ElementsAre("Unable to read time:", "="));
}

// The receive thread keeps running beside the read: it never takes the answer away.
TEST_F(ClockRead, ReceiveThreadLeavesTheAnswerToTheRead)
{
    // Five reads in a row each get the full answer. An empty view at the end shows that no answer
    // reached the view through the receive thread.
    for (int round = 0; round < 5; ++round) {
        clock = {};
        Read();
        EXPECT_EQ(clock.boxes.size(), 6u) << round;
        EXPECT_TRUE(clock.output.empty()) << round;
    }
    EXPECT_EQ(view.Received(), "");
}

}  // namespace
}  // namespace qz5::test
