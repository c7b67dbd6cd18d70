// The flash clear against the simulated unit on a pseudo-terminal: a device that vanishes during
// the clear, and an answer split across reads. Its rules are in FlashClearRulesTest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using ::testing::Not;

sim::Faults Erasing(int confirmations)
{
    sim::Faults faults;
    faults.eraseConfirmations = confirmations;
    return faults;
}

class FlashClear : public ConnectedLink {
protected:
    FlashClear() : ConnectedLink(QuietUnit(), Pauses::Recorded) {}

    FlashClearEnd Clear(FlashClearRequest request)
    {
        eventsBefore_ = view.Events().size();
        return services::ClearFlash(link, view, request);
    }

    std::vector<std::string> OutputLines() const { return view.OutputLinesAfter(eventsBefore_); }

private:
    std::size_t eventsBefore_ = 0;
};

TEST(FlashClearSerialNumber, TextThatIsNoWholeNumberRestoresNothing)
{
    EXPECT_EQ(services::SerialNumberToRestore("1234"), 1234);
    EXPECT_EQ(services::SerialNumberToRestore(""), 0);
    EXPECT_EQ(services::SerialNumberToRestore("12a"), 0);
    EXPECT_EQ(services::SerialNumberToRestore("-5"), -5);  // not greater than 0: nothing restored
}

// The device vanishes during a confirmation pause: the clear ends after that pause, writes nothing
// more, and leaves the link to its lost-line path, which the receive thread starts at once.
TEST_F(FlashClear, ADeviceThatVanishesDuringTheClearEndsItAtOnce)
{
    unit.setFaults(Erasing(-1));
    int pauses = 0;
    pauseClock.OnEachSleep([&](std::chrono::milliseconds) {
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

TEST_F(FlashClear, OkSplitAcrossReadsIsNotSeenAsOk)
{
    sim::Faults faults;
    faults.splitEvery = 1;
    faults.holdsEachPiece = true;
    unit.setFaults(faults);
    std::vector<int> pauses;
    pauseClock.OnEachSleep([&](std::chrono::milliseconds pause) {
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
