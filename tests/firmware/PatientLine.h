#pragma once

// The line of a download in the tests: the unit's own timings, but a verdict or an answer may take
// up to 1.5 s, so that a unit answering at once is never late on a machine busy with other work.
// What must wait is held by the simulated unit until the test releases it, never timed.

#include "link/SerialPort.h"

#include <chrono>

namespace qz5::firmware::test {

inline constexpr int kPatienceMs = 1500;

inline link::PortTimeouts PatientTimeouts()
{
    return {50, 10, kPatienceMs, 2, 5};
}

// An answer later than the patient line waits for.
inline constexpr std::chrono::milliseconds kTooLate{kPatienceMs + 1000};

}  // namespace qz5::firmware::test
