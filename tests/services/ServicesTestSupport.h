#pragma once

// A link connected to the simulated unit, with a pauser that records every pause of a transaction
// and sleeps only a millisecond for it.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "../link/LinkTestSupport.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {

using testsupport::QuietUnit;

class ConnectedLink : public ::testing::Test {
protected:
    explicit ConnectedLink(sim::UnitOptions options = QuietUnit()) : unit(std::move(options)) {}

    void SetUp() override
    {
        // A quick connect: the unit is quiet already, and the handshake would cost a second of silence.
        ASSERT_TRUE(link::Connect(link, view, {unit.devicePath(), "115200", true}));
        unit.clearReceived();
        link.SetPauser([this](std::chrono::milliseconds duration) {
            {
                std::lock_guard guard(pausesMutex_);
                pauses_.push_back(int(duration.count()));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    // The pauses after the connect, in milliseconds.
    std::vector<int> Pauses()
    {
        std::lock_guard guard(pausesMutex_);
        return pauses_;
    }

    // The events recorded after `from` events.
    std::vector<std::string> EventsAfter(std::size_t from) const
    {
        const auto all = view.Events();
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }

    sim::SimulatedUnit unit;
    RecordingView view;
    link::Link link{view};

private:
    std::mutex pausesMutex_;
    std::vector<int> pauses_;
};

}  // namespace qz5::test
