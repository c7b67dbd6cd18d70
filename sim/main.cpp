// qz5sim: a simulated QZ5 unit on a pseudo-terminal, for running the program without hardware.
#include "SimulatedUnit.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

namespace {

using qz5::sim::UnitOptions;

// Printed to standard output for --help, and to standard error after the error message when
// parsing fails.
constexpr const char* usage =
    "usage: qz5sim [options]\n"
    "Prints the device path of a simulated QZ5 unit on its first line, then runs until\n"
    "interrupted (SIGINT or SIGTERM).\n"
    "  --link PATH          also make PATH a symbolic link to the device\n"
    "  --serial N           the unit's serial number (default 1234)\n"
    "  --rate N             the unit's line rate; a program at another rate reads garbage\n"
    "                       (default: any rate)\n"
    "  --quiet-start        speed output off at start\n"
    "  --interval MS        pause between two speed readings of a vehicle (default 100)\n"
    "  --gap MS             quiet line between two vehicles (default 400)\n"
    "  --silent             never answer, never stream\n"
    "  --ignore-stop        keep streaming through stop requests\n"
    "  --garbage            answer with bytes that are no protocol text\n"
    "  --split N            write replies in pieces of N bytes\n"
    "  --split-pause MS     pause between two pieces (default 0)\n"
    "  --line-end crlf|cr|lf|lfcr   line end of the replies (default crlf)\n"
    "  --long-config-line   one configuration line longer than 260 bytes\n"
    "  --reject-all         refuse every command that would change the unit\n"
    "  --erase MS           clearing the flash takes this long\n"
    "  --erase-confirmations N   clearing the flash ends with the Nth \"OK\" confirmation\n"
    "  --erase-never        clearing the flash never ends (\"OK\" is always answered \"BUSY\")\n"
    "  --clock-line TEXT    answer \"Time?\" with TEXT instead of the clock\n"
    "  --loader             wait in the firmware loader from the start (for Program)\n"
    "  --restart-into-loader  take the programming window's \"A\" as being switched off and on:\n"
    "                       the loader answers it, and the unit runs again after the download\n"
    "  --help               show this text\n";

// Everything the command line decides: the options passed to the unit, plus the link path (empty
// means no link) and whether to start in the loader.
struct Settings {
    UnitOptions unit;
    std::string linkPath;
    bool loader = false;
};

std::optional<std::string> lineEndOf(const std::string& name)
{
    static const std::map<std::string, std::string> ends{
        {"crlf", "\r\n"}, {"cr", "\r"}, {"lf", "\n"}, {"lfcr", "\n\r"}};
    const auto found = ends.find(name);
    // An unknown name gives nullopt, which the --line-end setter turns into an exception.
    return found == ends.end() ? std::nullopt : std::optional(found->second);
}

int numberOf(const std::string& text)
{
    std::size_t used = 0;
    // std::stoi throws on text without a leading number or outside int range; trailing text such
    // as 12ms or a negative value is rejected here, so every numeric option takes only zero or
    // more.
    const int number = std::stoi(text, &used);
    if (used != text.size() || number < 0)
        throw std::invalid_argument(text);
    return number;
}

// Fills settings from the arguments; throws on an unknown option or a bad value.
void parse(int argc, char** argv, Settings& settings)
{
    UnitOptions& unit = settings.unit;
    // Options without a value: each lambda sets one field of settings, captured by reference.
    const std::map<std::string, std::function<void()>> flags{
        {"--quiet-start", [&] { unit.outputOn = false; }},
        {"--silent", [&] { unit.faults.silent = true; }},
        {"--ignore-stop", [&] { unit.faults.ignoresStop = true; }},
        {"--garbage", [&] { unit.faults.garbage = true; }},
        {"--long-config-line", [&] { unit.faults.longConfigLine = true; }},
        {"--reject-all", [&] { unit.faults.rejectAll = true; }},
        {"--erase-never", [&] { unit.faults.eraseConfirmations = -1; }},
        {"--loader", [&] { settings.loader = true; }},
        {"--restart-into-loader", [&] { unit.restartsIntoLoader = true; }},
    };
    // Options that take the next argument as their value; --serial passes its value through
    // numberOf and back to text, so 0042 becomes 42.
    const std::map<std::string, std::function<void(const std::string&)>> valued{
        {"--link", [&](const std::string& v) { settings.linkPath = v; }},
        {"--serial", [&](const std::string& v) { unit.serialNumber = std::to_string(numberOf(v)); }},
        {"--rate", [&](const std::string& v) { unit.lineRate = numberOf(v); }},
        {"--interval", [&](const std::string& v) { unit.streamIntervalMs = numberOf(v); }},
        {"--gap", [&](const std::string& v) { unit.vehicleGapMs = numberOf(v); }},
        {"--split", [&](const std::string& v) { unit.faults.splitEvery = numberOf(v); }},
        {"--split-pause", [&](const std::string& v) { unit.faults.splitPauseMs = numberOf(v); }},
        {"--erase", [&](const std::string& v) { unit.faults.eraseMs = numberOf(v); }},
        {"--erase-confirmations", [&](const std::string& v) { unit.faults.eraseConfirmations = numberOf(v); }},
        {"--clock-line", [&](const std::string& v) { unit.faults.clockLine = v; }},
        {"--line-end", [&](const std::string& v) {
             // An empty line end marks an unknown name, since none of the accepted ends is empty.
             unit.faults.lineEnd = lineEndOf(v).value_or(std::string());
             if (unit.faults.lineEnd.empty())
                 throw std::invalid_argument(v);
         }},
    };
    // Options are applied left to right, so a repeated option keeps its last value; a valued
    // option given as the last argument has no value and is reported as unknown.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (const auto flag = flags.find(option); flag != flags.end())
            flag->second();
        else if (const auto setter = valued.find(option); setter != valued.end() && i + 1 < argc)
            setter->second(argv[++i]);
        else
            throw std::invalid_argument(option);
    }
}

// PATH points at the device while the unit runs; a stale link from an earlier run is replaced.
void makeLink(const std::string& path, const std::string& device)
{
    namespace fs = std::filesystem;
    // Only an existing symbolic link is removed; a regular file at PATH stays, create_symlink then
    // throws, and the program ends with status 1.
    if (fs::is_symlink(fs::symlink_status(path)))
        fs::remove(path);
    fs::create_symlink(device, path);
}

void removeLink(const std::string& path, const std::string& device)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The link is removed only if it still points at this unit's device, so a link that another
    // run has taken over is kept; errors are ignored because the program is ending.
    if (fs::is_symlink(fs::symlink_status(path, error)) && fs::read_symlink(path, error) == device)
        fs::remove(path, error);
}

}  // namespace

int main(int argc, char** argv)
{
    // --help is looked for before parsing, so it wins even when other arguments are bad.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::cout << usage;
            return 0;
        }
    Settings settings;
    try {
        parse(argc, argv, settings);
    } catch (const std::exception& error) {
        std::cerr << "qz5sim: bad option or value: " << error.what() << "\n" << usage;
        return 2;
    }

    // Block the stop signals before the unit's thread starts, so only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signal mask is per thread and new threads copy it from the one that starts them, which
    // is why it is set before the unit is constructed.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        qz5::sim::SimulatedUnit unit(settings.unit);
        // An empty LoaderScript is passed, so the loader answers as that default script says.
        if (settings.loader)
            unit.startLoader({});
        if (!settings.linkPath.empty())
            makeLink(settings.linkPath, unit.devicePath());
        // std::endl flushes, so a parent process reading the first line gets the path at once.
        std::cout << unit.devicePath() << std::endl;
        int signal = 0;
        // Blocks until SIGINT or SIGTERM arrives; the unit's destructor runs when the try block
        // ends.
        sigwait(&stopSignals, &signal);
        if (!settings.linkPath.empty())
            removeLink(settings.linkPath, unit.devicePath());
    } catch (const std::exception& error) {
        // Exceptions from the unit or from creating the link end the program with status 1,
        // distinct from 2 for bad options.
        std::cerr << "qz5sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
