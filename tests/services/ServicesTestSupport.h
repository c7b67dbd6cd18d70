#pragma once

// A link connected to the simulated unit; its pauses take their time, or are recorded on a
// FakeClock and take none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../link/LinkTestSupport.h"
#include "FakeClock.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {

using testsupport::QuietUnit;

class ConnectedLink : public ::testing::Test {
protected:
    explicit ConnectedLink(sim::UnitOptions options = QuietUnit(), Pauses pauses = Pauses::TakeTheirTime)
        : unit(std::move(options)), link(view, link::SerialPortOpener(), ClockFor(pauses, pauseClock))
    {
    }

    void SetUp() override
    {
        // A quick connect: the unit is quiet already, and the handshake would cost a second of silence.
        ASSERT_TRUE(link::Connect(link, view, {unit.devicePath(), "115200", true}));
        unit.clearReceived();
    }

    // The events recorded after `from` events.
    std::vector<std::string> EventsAfter(std::size_t from) const
    {
        const auto all = view.Events();
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }

    sim::SimulatedUnit unit;
    RecordingView view;
    FakeClock pauseClock;  // the link's clock when its pauses are recorded
    link::Link link;
};

}  // namespace qz5::test
