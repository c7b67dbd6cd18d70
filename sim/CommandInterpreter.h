#pragma once

#include "SimulatedUnit.h"
#include "UnitState.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz5::sim {

// What the unit does about one command line.
struct Answer {
    std::vector<std::string> lines;  // reply lines without their line ends; none: the unit says nothing
    bool isReport = false;           // a long report, which the unit writes in several pieces
    std::optional<bool> output;      // the command switched the speed output on or off
    std::optional<int> newRate;      // from now on the unit talks at this rate
};

class CommandInterpreter {
public:
    explicit CommandInterpreter(UnitState& state) : state_(state) {}

    // One received line without its line end; addressed lines for another unit are ignored.
    Answer handle(std::string_view line, const Faults& faults);

private:
    UnitState& state_;
    std::chrono::steady_clock::time_point eraseDone_{};
    int confirmationsOwed_ = 0;  // "OK" still to come before the erase is done; < 0: never

    Answer command(std::string_view text, const Faults& faults);
    Answer setting(std::string_view key, std::string_view value);

    Answer acknowledge(const Faults& faults);
    Answer startOutput(const Faults& faults);
    Answer stopOutput(const Faults& faults);
    Answer configurationReport(const Faults& faults);
    Answer identityReport(const Faults& faults);
    Answer clockTime(const Faults& faults);
    Answer logStatus(const Faults& faults);
    Answer logTest(const Faults& faults);
    Answer logGet(const Faults& faults);
    Answer logReset(const Faults& faults);
    Answer calibrate(const Faults& faults);
    Answer reboot(const Faults& faults);
    Answer restoreDefaults(const Faults& faults);
    Answer clearFlash(const Faults& faults);

    struct Command {
        std::string_view text;
        bool changesUnit;  // refused when the unit rejects every change
        Answer (CommandInterpreter::*run)(const Faults&);
    };
    static const Command commands[];
};

}  // namespace qz5::sim
