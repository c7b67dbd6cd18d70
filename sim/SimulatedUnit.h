#pragma once

#include "FirmwareLoader.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz5::sim {

// How the simulated unit misbehaves, for tests. Several may be combined.
struct Faults {
    bool silent = false;            // never answers and never streams
    bool ignoresStop = false;       // keeps streaming through "STOP\r" and "Stop\n"
    bool garbage = false;           // answers everything with bytes that are no protocol text
    std::size_t splitEvery = 0;     // when > 0, replies are written in pieces of this many bytes...
    int splitPauseMs = 0;           // ...with this pause between pieces
    bool holdsEachPiece = false;    // every piece of a reply waits until the test releases it
                                    // (releaseHeldReply), so a test decides what each read gets
    std::string lineEnd = "\r\n";  // the line end of every reply line ("\r", "\n", "\n\r" ...)
    bool longConfigLine = false;    // the configuration report holds one line over 260 bytes
    bool rejectAll = false;         // answers "REJECT" to every command that would change the unit:
                                    // settings, "Clear Flash", "Defaults", "Reboot", "Log Reset" ...
    int eraseMs = 0;                // "Clear Flash" takes this long: it answers "ERASING" instead of
                                    // "OK", and "OK" is answered "BUSY" until the erase is done
    int eraseConfirmations = 0;     // "Clear Flash" answers "ERASING" and "OK" is answered "BUSY"
                                    // until this many "OK" have come (the last one answered "OK");
                                    // < 0: the erase never ends
    std::optional<std::string> clockLine;  // answers "Time?" with this line instead of its clock
};

struct UnitOptions {
    std::string serialNumber = "1234";  // the unit's own serial number for addressed commands
    int lineRate = 0;                   // the unit's rate; 0 accepts any. A link at another rate
                                        // gets garbage for every answer, as a real unit would;
                                        // an accepted "Baud Rate: N" moves the unit to N.
    bool outputOn = true;               // streams speed lines from the start
    int streamIntervalMs = 100;         // pause between two speed readings of one vehicle
    int vehicleGapMs = 400;             // quiet line between two vehicles, longer than a query's
                                        // read total (so a query ends while the unit streams) and
                                        // shorter than the connect probe's; 0: no pause at all
    bool restartsIntoLoader = false;    // an "A" at the start of a line is taken as the technician
                                        // switching the unit off and on for a download: it stops
                                        // streaming, its loader starts 200 ms later (what comes
                                        // meanwhile is lost) and answers the next "A", and after
                                        // the end record the unit runs its firmware again
    Faults faults;
};

// A QZ5 unit on the master side of a pseudo-terminal; the program opens devicePath().
// Everything it receives is recorded in order, byte for byte.
class SimulatedUnit {
public:
    explicit SimulatedUnit(UnitOptions options = {});
    ~SimulatedUnit();

    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    const std::string& devicePath() const;

    std::string received() const;  // every byte received so far
    void clearReceived();
    // Waits until received() contains needle; false on time-out.
    bool waitForReceived(std::string_view needle, std::chrono::milliseconds timeout) const;
    // When the unit's last write to the line ended, for benchmarks that time the program's reads.
    std::chrono::steady_clock::time_point lastWriteEnded() const;

    void setFaults(const Faults& faults);
    void setOutputOn(bool on);
    bool outputOn() const;

    // The unit restarts into its firmware loader: from now on it streams nothing and every byte
    // it receives goes to the loader, which answers as the script says.
    void startLoader(LoaderScript script);
    // A loader started switched off is switched on: it answers the next "A".
    void switchOnLoader();
    // Every record the loader received, in order, each ending in its CR.
    std::vector<std::string> loadedRecords() const;
    bool waitForRecords(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until the loader holds a held answer back, or the unit a held piece of a reply; false
    // on time-out.
    bool waitForHeldReply(std::chrono::milliseconds timeout) const;
    // Writes the answer or piece held back (or lets the next one go at once).
    void releaseHeldReply();

    // The line vanishes: the master side is closed, as when a USB adapter is pulled.
    void hangUp();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz5::sim
