#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "link/PortProblem.h"
#include "link/PortTimeouts.h"

namespace qz5::link {

// An open line to a unit: what the link, its threads, the download and the unit finder use. The
// serial port is the real one; tests script a unit behind an in-memory one. Reads and writes are
// single blocking calls bounded by the time-outs the port was opened with. Close() may be called
// from any thread: it wakes a read or write in progress, which then returns what it has, and every
// later call returns 0 at once. A line that is down reads as silence: 0 bytes, but only after the
// read total has passed, so no reader spins.
class Port {
public:
    virtual ~Port() = default;

    virtual std::size_t Read(char* buffer, std::size_t maxCount) = 0;
    virtual std::size_t Write(std::string_view bytes) = 0;
    virtual void Close() = 0;

    // True once a read, a write or a watch has found the line gone: hung up, or the device removed.
    virtual bool LineDown() const = 0;
    // Waits `duration` without reading, or less when the line goes down or the port is closed
    // meanwhile; 0 only looks. Returns LineDown().
    virtual bool WatchLine(std::chrono::milliseconds duration) = 0;
};

// Opens devicePath for exclusive use in raw 8N1 at lineRate with the time-outs; nullptr on any
// failure, leaving nothing open, with `failure` (may be null) telling where it failed.
using PortOpener = std::function<std::unique_ptr<Port>(const std::string& devicePath, int lineRate,
                                                       const PortTimeouts& timeouts, OpenFailure* failure)>;

// The opener of the machine's serial ports.
PortOpener SerialPortOpener();

}  // namespace qz5::link
