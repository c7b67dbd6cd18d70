#pragma once

#include "SimulatedUnit.h"

namespace qz5::test {

// A unit that streams a speed line every 20 ms without pauses between vehicles: a pane fills fast.
inline sim::UnitOptions StreamingWithoutPause()
{
    sim::UnitOptions options;
    options.streamIntervalMs = 20;
    options.vehicleGapMs = 0;
    return options;
}

}  // namespace qz5::test
