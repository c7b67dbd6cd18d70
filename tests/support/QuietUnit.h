#pragma once

// The simulated unit most tests talk to: it streams nothing until told to, as it is after a
// connect (or while its loader runs), so that what the program reads is the answers only.

#include "SimulatedUnit.h"

namespace qz5::testsupport {

sim::UnitOptions QuietUnit(sim::Faults faults = {});

}  // namespace qz5::testsupport
