// Finding units: every port at every rate, against simulated units on pseudo-terminals.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "OtherHolder.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "link/SerialPort.h"
#include "link/UnitFinder.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

// The scan may call from another thread, as in the stop test, so every recorded entry goes in
// under one mutex.
class RecordingFinderView : public link::FinderView {
public:
    // The two trailing int arguments are ignored; a try is logged by port name and rate alone.
    void Trying(const std::string& portName, int rate, int, int) override
    {
        Record("try " + portName + " " + std::to_string(rate));
    }
    void Found(const link::FoundUnit& unit) override
    {
        std::lock_guard guard(mutex_);
        // Adding a found unit does not notify, so WaitFor can only observe events logged through
        // Record.
        found.push_back(unit);
    }
    void InUse(const std::string& portName) override { Record("in use " + portName); }

    // Waits up to 60 s for an event string and returns false on timeout.
    bool WaitFor(const std::string& event)
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, 60s, [&] { return Has(event); });
    }

    std::vector<link::FoundUnit> found;
    std::vector<std::string> events;

private:
    void Record(std::string event)
    {
        std::lock_guard guard(mutex_);
        events.push_back(std::move(event));
        changed_.notify_all();
    }
    bool Has(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
};

sim::UnitOptions UnitAt(int rate, std::string serial)
{
    // A quiet unit, given its own rate and serial number.
    sim::UnitOptions options = testsupport::QuietUnit();
    options.lineRate = rate;
    options.serialNumber = std::move(serial);
    return options;
}

TEST(UnitFinder, ListsEachUnitAtItsRateAndSkipsADeviceHeldElsewhere)
{
    sim::SimulatedUnit slow(UnitAt(9600, "1111"));
    sim::SimulatedUnit fast(UnitAt(115200, "2222"));
    sim::SimulatedUnit held(UnitAt(9600, "3333"));
    sim::SimulatedUnit read(UnitAt(9600, "4444"));
    // Opening held's device here keeps it busy, so the scan must report COM2 as in use.
    const auto holder = link::SerialPort::Open(held.devicePath(), 9600, {});
    ASSERT_NE(holder, nullptr);
    // OtherHolder keeps read's device open as well, so COM4 must also be reported as in use.
    const OtherHolder reader(read.devicePath());

    RecordingFinderView view;
    link::FindUnits({{"COM1", slow.devicePath()}, {"COM2", held.devicePath()}, {"COM3", fast.devicePath()},
                     {"COM4", read.devicePath()}},
                    {9600, 115200}, view, {});

    const std::vector<link::FoundUnit> expected{{"COM1", 9600, "1111", "QZ5-KA-100"},
                                                {"COM3", 115200, "2222", "QZ5-KA-100"}};
    EXPECT_EQ(view.found, expected);
    // COM1 answers at 9600, so 115200 is never tried there; COM3 is tried at both rates; a port in
    // use is tried once and then skipped.
    EXPECT_EQ(view.events, (std::vector<std::string>{"try COM1 9600", "try COM2 9600", "in use COM2",
                                                     "try COM3 9600", "try COM3 115200",
                                                     "try COM4 9600", "in use COM4"}));
    // Nothing at all was written to either held port.
    EXPECT_EQ(held.received(), "");
    EXPECT_EQ(read.received(), "");
    // The unit found is left streaming, as the scan found it before quieting it.
    EXPECT_TRUE(slow.waitForReceived("Get ID?\nStart\n", 10s));
}

TEST(UnitFinder, AStopRequestEndsTheScanDuringARead)
{
    sim::UnitOptions silent;
    // A silent unit keeps the scan waiting inside its first handshake read.
    silent.faults.silent = true;
    sim::SimulatedUnit unit(silent);
    RecordingFinderView view;
    std::stop_source stop;
    std::jthread scan([&] { link::FindUnits({{"COM1", unit.devicePath()}}, {1200, 2400}, view, stop.get_token()); });

    // "STOP\r" has gone out: the scan is in the first read of its handshake, 10 s at 1200 baud.
    ASSERT_TRUE(unit.waitForReceived("STOP\r", 60s));
    // The stop must take effect while that read is still blocked, and join returns only once the
    // scan has ended.
    stop.request_stop();
    scan.join();

    EXPECT_EQ(view.events, std::vector<std::string>{"try COM1 1200"});
    // The port was closed under the read: the handshake went no further.
    EXPECT_EQ(unit.received(), "STOP\r");
}

}  // namespace
}  // namespace qz5::test
