#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "link/PortProblem.h"

namespace qz5::link {

// Read and write time-outs in milliseconds, with the meaning of the Win32 COMMTIMEOUTS that the
// unit's protocol timings were written for:
// - a read of up to N bytes returns as soon as N bytes have arrived; or, once at least one byte has
//   arrived, when the gap after the last byte exceeds readInterval; or when
//   readTotalPerByte * N + readTotalConstant has passed since the read began (possibly with 0 bytes);
// - a write of N bytes returns when all are handed to the driver or when
//   writeTotalPerByte * N + writeTotalConstant has passed; once all are handed over, it also waits
//   until they have left the port (tcdrain), so a reply time-out starts when the line is done.
struct PortTimeouts {
    int readInterval = 0;
    int readTotalPerByte = 0;
    int readTotalConstant = 0;
    int writeTotalPerByte = 0;
    int writeTotalConstant = 0;

    int readTotalFor(std::size_t count) const { return readTotalPerByte * int(count) + readTotalConstant; }
    int writeTotalFor(std::size_t count) const { return writeTotalPerByte * int(count) + writeTotalConstant; }
    bool operator==(const PortTimeouts&) const = default;
};

// The time-out tier of a link rate typed by the user: slow below 4800, middle up to 19200, fast
// from there; a text that is not a whole number counts as 4800.
PortTimeouts TimeoutsForBaudText(std::string_view baudText);

// The line rate for a typed rate: the whole number, or 115200 when the text is not one.
int LineRateForBaudText(std::string_view baudText);

// One open serial device in raw 8N1 at a given rate. Reads and writes are single blocking calls
// bounded by the time-outs. Close() may be called from any thread: it wakes a read or write in
// progress, which then returns what it has, and every later call returns 0 at once.
// A hung-up or failed line (EIO, POLLHUP, end of file) reads as silence: 0 bytes, but only after
// the read total has passed, so no reader spins.
class SerialPort {
public:
    // Opens devicePath read/write for exclusive use (TIOCEXCL and flock; on Windows the system's
    // own), applies raw 8N1 at lineRate (any rate; on Linux rates without a B constant go through
    // termios2) and the time-outs.
    // Returns nullptr on any failure, leaving nothing open, and tells `failure` where it failed.
    static std::unique_ptr<SerialPort> Open(const std::string& devicePath, int lineRate,
                                            const PortTimeouts& timeouts, OpenFailure* failure = nullptr);
    ~SerialPort();

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    std::size_t Read(char* buffer, std::size_t maxCount);
    std::size_t Write(std::string_view bytes);
    void Close();

    // True once a read, a write or a watch has found the line gone: hung up, or the device removed.
    bool LineDown() const { return lineDown_; }
    // Waits `duration` without reading, or less when the line goes down or the port is closed
    // meanwhile; 0 only looks. Returns LineDown().
    bool WatchLine(std::chrono::milliseconds duration);

    const PortTimeouts& timeouts() const { return timeouts_; }

private:
    struct Usage;  // the calls in progress and the closed mark
    class Call;    // admits one Read or Write, or refuses it once the port is closed

#ifdef _WIN32
    SerialPort(void* device, void* wake, const PortTimeouts& timeouts);

    void* device_;  // the Win32 HANDLE of the device; closed only when no call is using it
    void* wake_;    // an event that Close() sets to end the wait of a read on a line gone down
#else
    SerialPort(int fd, int wakeFd, const PortTimeouts& timeouts);

    int fd_;      // the device; closed only when no call is using it
    int wakeFd_;  // an eventfd that Close() signals to wake the calls in progress
#endif
    PortTimeouts timeouts_;
    std::unique_ptr<Usage> usage_;
    std::atomic<bool> lineDown_{false};
};

}  // namespace qz5::link
