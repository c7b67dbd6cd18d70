// The receive thread notices a line that has gone (the unit hung up, the adapter was pulled) and
// reports it once; the link then closes without writing to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "FakeClock.h"
#include "LinkTestSupport.h"
#include "SimulatedUnit.h"
#include "StreamingUnit.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

TEST(LineLost, AHangUpMidStreamIsReportedOnceAndTheLinkClosesWithoutWriting)
{
    sim::SimulatedUnit unit(StreamingWithoutPause());
    RecordingView view;
    FakeClock pausesTakeNoTime;
    link::Link link(view, link::SerialPortOpener(), pausesTakeNoTime);
    ASSERT_TRUE(link::Connect(link, view, {unit.devicePath(), "115200", true}));
    ASSERT_TRUE(view.WaitForReceived("MPH", 2s));
    EXPECT_FALSE(link.PortLost());

    unit.hangUp();
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (!view.Has("line lost") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(view.Has("line lost")) << "noticed within a second";
    EXPECT_TRUE(link.PortLost());

    link::LoseLine(link, view);
    EXPECT_FALSE(link.PortOpen());
    const auto events = view.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "line lost"), 1);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"disconnected", "flag cleared"}));
    for (const std::string& event : events)
        EXPECT_NE(event.rfind("echo:", 0), 0u) << "nothing is sent: " << event;
}

// A pause of a sequence watches the line: a device that goes away ends it at once.
TEST(LineLost, APauseEndsWhenTheLineGoesDown)
{
    sim::SimulatedUnit unit(StreamingWithoutPause());
    RecordingView view;
    link::Link link(view);
    ASSERT_TRUE(link.OpenPort(unit.devicePath(), "115200"));
    std::thread sequence([&] { link.Pause(std::chrono::hours(1)); });
    unit.hangUp();
    sequence.join();
    EXPECT_TRUE(link.PortLost());
}

}  // namespace
}  // namespace qz5::test
