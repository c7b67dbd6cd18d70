#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "link/Port.h"

namespace qz5::link {

// One open serial device in raw 8N1 at a given rate. A hung-up or failed line (EIO, POLLHUP, end
// of file) is a line that is down.
class SerialPort : public Port {
public:
    // Opens devicePath read/write for exclusive use (TIOCEXCL and flock; on Windows the system's
    // own), applies raw 8N1 at lineRate (any rate; on Linux rates without a B constant go through
    // termios2) and the time-outs.
    // Returns nullptr on any failure, leaving nothing open, and tells `failure` where it failed.
    static std::unique_ptr<SerialPort> Open(const std::string& devicePath, int lineRate,
                                            const PortTimeouts& timeouts, OpenFailure* failure = nullptr);
    ~SerialPort() override;

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    std::size_t Read(char* buffer, std::size_t maxCount) override;
    std::size_t Write(std::string_view bytes) override;
    void Close() override;
    bool LineDown() const override { return lineDown_; }
    bool WatchLine(std::chrono::milliseconds duration) override;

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
