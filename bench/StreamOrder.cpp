#include "StreamOrder.h"

#include <algorithm>
#include <chrono>

#include "SpeedStream.h"

namespace qz5::bench {
namespace {

// Speeds repeat now and then; this many lines in a row place a received line in the sequence.
constexpr std::size_t kRunToPlace = 3;
// How far ahead a line is looked for after a loss.
constexpr std::size_t kLossSearch = 100000;

std::vector<std::string> UnitSequence(std::size_t length, const std::string& speedUnit)
{
    // The content of the lines does not depend on the pauses between them.
    sim::SpeedStream stream(std::chrono::milliseconds(1), std::chrono::milliseconds(0));
    std::vector<std::string> lines;
    lines.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        lines.push_back(stream.nextLine(speedUnit));
    return lines;
}

bool RunMatches(const std::vector<std::string>& sequence, std::size_t at, const std::vector<std::string>& received,
                std::size_t from)
{
    const std::size_t length = std::min(kRunToPlace, received.size() - from);
    if (at + length > sequence.size())
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (sequence[at + i] != received[from + i])
            return false;
    return true;
}

// The first place at or after `at` (and before `limit`) where the received lines from `from` fit.
std::size_t Place(const std::vector<std::string>& sequence, std::size_t at, std::size_t limit,
                  const std::vector<std::string>& received, std::size_t from)
{
    for (std::size_t i = at; i < std::min(limit, sequence.size()); ++i)
        if (RunMatches(sequence, i, received, from))
            return i;
    return sequence.size();
}

}  // namespace

StreamOrder CheckStreamOrder(const std::vector<std::string>& received, std::size_t sequenceLength,
                             const std::string& speedUnit)
{
    const std::vector<std::string> sequence = UnitSequence(sequenceLength, speedUnit);
    StreamOrder order;
    std::size_t next = sequence.size();
    while (order.skipped < received.size()) {
        next = Place(sequence, 0, sequence.size(), received, order.skipped);
        if (next < sequence.size())
            break;
        ++order.skipped;
    }
    order.aligned = next < sequence.size();
    if (!order.aligned)
        return order;
    const std::size_t first = next;
    for (std::size_t line = order.skipped; line < received.size(); ++line) {
        if (next < sequence.size() && sequence[next] == received[line]) {
            ++order.inOrder;
            ++next;
            continue;
        }
        const std::size_t found = Place(sequence, next, next + kLossSearch, received, line);
        if (found == sequence.size()) {
            ++order.unexplained;
            continue;
        }
        order.lost += found - next;
        ++order.gaps;
        ++order.inOrder;
        next = found + 1;
    }
    order.unitLines = next - first;
    return order;
}

}  // namespace qz5::bench
