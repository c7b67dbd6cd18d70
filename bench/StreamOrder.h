#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qz5::bench {

// How a run of received speed lines matches the line sequence the simulated unit writes. The unit
// draws its speeds from a fixed seed, so the same sequence can be made here and compared line by line.
struct StreamOrder {
    bool aligned = false;        // a run of received lines was found in the unit's sequence
    std::size_t skipped = 0;     // received lines before that run (cut by the start of the recording)
    std::size_t inOrder = 0;     // lines equal to the unit's next line
    std::size_t lost = 0;        // unit's lines never received, between two received ones
    std::size_t gaps = 0;        // places where lines were lost
    std::size_t unexplained = 0; // received lines that are not the unit's next line after any loss
    std::size_t unitLines = 0;   // lines the unit wrote from the first to the last one received

    bool Intact() const { return aligned && lost == 0 && unexplained == 0; }
};

// Compares `received` with the first `sequenceLength` lines of the unit's stream; `speedUnit` is
// the unit's "Speed Format" (e.g. "MPH").
StreamOrder CheckStreamOrder(const std::vector<std::string>& received, std::size_t sequenceLength,
                             const std::string& speedUnit);

}  // namespace qz5::bench
