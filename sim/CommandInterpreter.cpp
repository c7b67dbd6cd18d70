/*
 * Turns one received line into the unit's Answer. handle strips an optional "(serial, command)"
 * address and treats "STOP" on its own. command then looks the text up in the commands table,
 * ignoring case, and otherwise treats it as a "key: value" setting stored in UnitState. Each table
 * entry runs a member that builds reply lines and may switch the speed output or the line rate.
 * The Faults passed on each call shape the replies. clearFlash leaves an erase deadline and a
 * count of owed "OK" lines that acknowledge works off later.
 */
#include "CommandInterpreter.h"

#include "Numbers.h"

namespace qz5::sim {
namespace {

// logTest refuses a new entry once the log holds this many, and logStatus reports the free count
// as capacity minus entries.
constexpr std::size_t logCapacity = 512;

// Only the reply lines are set; isReport, output and newRate keep their defaults.
Answer saying(std::vector<std::string> lines)
{
    Answer answer;
    answer.lines = std::move(lines);
    return answer;
}

// An empty output leaves the speed output as it was, which is how an ignored stop is expressed.
Answer switchingOutput(std::vector<std::string> lines, std::optional<bool> output)
{
    Answer answer = saying(std::move(lines));
    answer.output = output;
    return answer;
}

// "(serial, command)" is for the unit with that serial number only; anything else is for every unit.
std::optional<std::string_view> commandFor(std::string_view line, std::string_view serialNumber)
{
    // Example: for "(123, Start)" the comma is at 4, the serial is substr(1, 3) = "123" and the
    // command is substr(6, 12 - 4 - 3 = 5) = "Start". A line without both parentheses and ", " is
    // returned whole.
    const std::size_t comma = line.find(", ");
    if (line.empty() || line.front() != '(' || line.back() != ')' || comma == std::string_view::npos)
        return line;
    // A different serial yields nullopt, which handle turns into an empty Answer, so the unit
    // stays silent.
    if (line.substr(1, comma - 1) != serialNumber)
        return std::nullopt;
    return line.substr(comma + 2, line.size() - comma - 3);
}

}  // namespace

// Entries are tried in order with sameWord, so letter case does not matter. The true entries are
// answered "REJECT" while faults.rejectAll is set.
const CommandInterpreter::Command CommandInterpreter::commands[] = {
    {"OK", false, &CommandInterpreter::acknowledge},
    {"Start", false, &CommandInterpreter::startOutput},
    {"Stop", false, &CommandInterpreter::stopOutput},
    {"Get Configuration?", false, &CommandInterpreter::configurationReport},
    {"Get ID?", false, &CommandInterpreter::identityReport},
    {"Time?", false, &CommandInterpreter::clockTime},
    {"Log Status", false, &CommandInterpreter::logStatus},
    {"Log Test", true, &CommandInterpreter::logTest},
    {"Log Get", false, &CommandInterpreter::logGet},
    {"Log Reset", true, &CommandInterpreter::logReset},
    {"calibrate", true, &CommandInterpreter::calibrate},
    {"Reboot", true, &CommandInterpreter::reboot},
    {"Defaults", true, &CommandInterpreter::restoreDefaults},
    {"Clear Flash", true, &CommandInterpreter::clearFlash},
};

Answer CommandInterpreter::handle(std::string_view line, const Faults& faults)
{
    // The serial is read from the state on every line, so after "Serial Number: n" is accepted,
    // the next addressed line must carry n.
    const auto text = commandFor(line, state_.value("Serial Number"));
    // An empty line, or an addressed line with an empty command, gets no reply at all.
    if (!text || text->empty())
        return {};
    // The connect handshake's stop request: the line simply falls silent.
    if (*text == "STOP")
        return switchingOutput({}, faults.ignoresStop ? std::nullopt : std::optional(false));
    // Only the exact upper-case "STOP" is silent. Other spellings such as "Stop" reach the table
    // entry, which answers "OK".
    return command(*text, faults);
}

Answer CommandInterpreter::command(std::string_view text, const Faults& faults)
{
    // With rejectAll set, entries that do not change the unit still run normally.
    for (const Command& known : commands)
        if (sameWord(text, known.text))
            return faults.rejectAll && known.changesUnit ? saying({"REJECT"}) : (this->*known.run)(faults);
    // Text outside the table must be "key: value". "Baud Rate: 19200" splits into "Baud Rate" and
    // "19200". Text without ": " is rejected, as is every setting while rejectAll holds.
    const std::size_t separator = text.find(": ");
    if (separator == std::string_view::npos || faults.rejectAll)
        return saying({"REJECT"});
    return setting(text.substr(0, separator), text.substr(separator + 2));
}

Answer CommandInterpreter::setting(std::string_view key, std::string_view value)
{
    if (!state_.set(key, value))
        return saying({"REJECT"});
    Answer answer = saying({"OK"});
    // Only a Baud Rate setting fills newRate. The caller switches its rate after the "OK" has been
    // written, so the "OK" still goes out at the old rate.
    if (sameWord(key, "Baud Rate"))
        answer.newRate = static_cast<int>(*wholeNumber(state_.value("Baud Rate")));
    return answer;
}

Answer CommandInterpreter::acknowledge(const Faults&)
{
    // A negative count is never decremented, so the unit keeps answering "BUSY" until the next
    // clearFlash.
    if (confirmationsOwed_ > 0)
        --confirmationsOwed_;
    // Both conditions must clear. With eraseConfirmations 2 and eraseMs 0, the first "OK" leaves 1
    // owed and answers "BUSY", and the second answers "OK".
    const bool erasing = confirmationsOwed_ != 0 || std::chrono::steady_clock::now() < eraseDone_;
    return saying({erasing ? "BUSY" : "OK"});
}

Answer CommandInterpreter::startOutput(const Faults&)
{
    return switchingOutput({"OK"}, true);
}

Answer CommandInterpreter::stopOutput(const Faults& faults)
{
    return switchingOutput({"OK"}, faults.ignoresStop ? std::nullopt : std::optional(false));
}

Answer CommandInterpreter::configurationReport(const Faults& faults)
{
    // Marked as a report, so the caller writes it in pieces with gaps instead of in one write.
    Answer answer = saying(state_.configurationReport(faults.longConfigLine));
    answer.isReport = true;
    return answer;
}

Answer CommandInterpreter::identityReport(const Faults&)
{
    return saying(state_.identityReport());
}

Answer CommandInterpreter::clockTime(const Faults& faults)
{
    // A clockLine fault replaces the clock text verbatim.
    return saying({faults.clockLine.value_or(state_.clock.text())});
}

Answer CommandInterpreter::logStatus(const Faults&)
{
    // Example: with 3 entries this reports "Log Free: 509".
    return saying({"Log Entries: " + std::to_string(state_.log.size()),
                   "Log Free: " + std::to_string(logCapacity - state_.log.size()), "OK"});
}

Answer CommandInterpreter::logTest(const Faults&)
{
    if (state_.log.size() == logCapacity)
        return saying({"Log Full", "REJECT"});
    state_.log.push_back(state_.clock.text() + " Log Test");
    // Entries count from 1, so the first test entry reports "entry 1 written", matching the
    // numbering logGet uses.
    return saying({"Log Test: entry " + std::to_string(state_.log.size()) + " written", "OK"});
}

Answer CommandInterpreter::logGet(const Faults&)
{
    Answer answer;
    for (std::size_t i = 0; i < state_.log.size(); ++i)
        answer.lines.push_back("Log " + std::to_string(i + 1) + ": " + state_.log[i]);
    answer.lines.emplace_back("OK");
    return answer;
}

Answer CommandInterpreter::logReset(const Faults&)
{
    state_.log.clear();
    return saying({"Log Cleared", "OK"});
}

Answer CommandInterpreter::calibrate(const Faults&)
{
    return saying({"OK"});
}

// A unit that starts again streams speeds again.
Answer CommandInterpreter::reboot(const Faults&)
{
    return switchingOutput({"OK"}, true);
}

Answer CommandInterpreter::restoreDefaults(const Faults&)
{
    state_.restoreDefaults();
    return saying({"OK"});
}

// Erasing takes eraseMs, or eraseConfirmations "OK"; until then the unit answers "BUSY" to "OK".
Answer CommandInterpreter::clearFlash(const Faults& faults)
{
    state_.clearFlash();
    // With eraseMs 0 the deadline has already passed, so only owed confirmations can make "OK"
    // answer "BUSY".
    eraseDone_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(faults.eraseMs);
    confirmationsOwed_ = faults.eraseConfirmations;
    // Any nonzero eraseConfirmations, negative ones included, makes the unit say "ERASING".
    return saying({faults.eraseMs > 0 || faults.eraseConfirmations != 0 ? "ERASING" : "OK"});
}

}  // namespace qz5::sim
