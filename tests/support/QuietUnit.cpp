/*
 * Builds unit options with output off and the given faults; other options keep their defaults.
 */
#include "QuietUnit.h"

#include <utility>

namespace qz5::testsupport {

sim::UnitOptions QuietUnit(sim::Faults faults)
{
    sim::UnitOptions options;
    options.outputOn = false;
    options.faults = std::move(faults);
    return options;
}

}  // namespace qz5::testsupport
