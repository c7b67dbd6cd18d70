#pragma once

#include "SimulatedUnit.h"

namespace qz5::sim::test {

// A unit that streams nothing, as it is while its loader runs.
inline UnitOptions QuietUnit()
{
    UnitOptions options;
    options.outputOn = false;
    return options;
}

}  // namespace qz5::sim::test
