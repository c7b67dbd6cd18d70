#pragma once

// A scripted unit that answers every command line as the simulated unit does (its own command
// interpreter and report), on a fake clock: the link's transaction rules run in milliseconds.

#include <string>
#include <string_view>
#include <vector>

#include "CommandInterpreter.h"
#include "ScriptedPort.h"
#include "UnitState.h"
#include "link/Link.h"

namespace qz5::test {

class InterpretedUnit : public ScriptedUnit {
public:
    explicit InterpretedUnit(FakeClock& clock, sim::Faults faults = {}) : ScriptedUnit(clock), faults_(std::move(faults))
    {
        OtherwiseAnswer([this](std::string_view written) { return Answer(written); });
    }

    // Set before the link writes, or between two of its writes.
    void SetFaults(sim::Faults faults) { faults_ = std::move(faults); }

private:
    // The report's pieces of 12 lines, or pieces of splitEvery bytes, arrive one by one.
    std::vector<std::string> Answer(std::string_view written)
    {
        while (!written.empty() && (written.back() == '\r' || written.back() == '\n'))
            written.remove_suffix(1);
        const sim::Answer answer = interpreter_.handle(written, faults_);
        if (faults_.silent || answer.lines.empty())
            return {};
        std::vector<std::string> pieces;
        const std::size_t linesPerPiece = answer.isReport ? 12 : answer.lines.size();
        for (std::size_t line = 0; line < answer.lines.size(); ++line) {
            if (line % linesPerPiece == 0)
                pieces.emplace_back();
            pieces.back() += answer.lines[line] + faults_.lineEnd;
        }
        if (faults_.garbage)
            for (std::string& piece : pieces)
                Garble(piece);
        return faults_.splitEvery > 0 ? Split(pieces) : pieces;
    }

    // What a unit at another rate looks like on the line: bytes that are no protocol text.
    static void Garble(std::string& piece)
    {
        for (std::size_t i = 0; i < piece.size(); ++i)
            piece[i] = char(0x80 | ((static_cast<unsigned char>(piece[i]) * 37 + i * 11) & 0x7f));
    }

    std::vector<std::string> Split(const std::vector<std::string>& pieces) const
    {
        std::vector<std::string> split;
        for (const std::string& piece : pieces)
            for (std::size_t at = 0; at < piece.size(); at += faults_.splitEvery)
                split.push_back(piece.substr(at, faults_.splitEvery));
        return split;
    }

    sim::Faults faults_;
    sim::UnitState state_{"1234", 115200};
    sim::CommandInterpreter interpreter_{state_};
};

}  // namespace qz5::test
