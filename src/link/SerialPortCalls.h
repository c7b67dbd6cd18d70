#pragma once

// The calls in progress on a SerialPort, shared by its POSIX and Win32 implementations.
#include "link/SerialPort.h"

#include <condition_variable>
#include <mutex>

namespace qz5::link {

struct SerialPort::Usage {
    std::mutex mutex;
    std::condition_variable idle;
    int calls = 0;
    bool closed = false;
};

// Holds the device open for the length of one call: Close() waits until no call holds it.
class SerialPort::Call {
public:
    explicit Call(Usage& usage) : usage_(usage)
    {
        const std::lock_guard lock(usage_.mutex);
        admitted_ = !usage_.closed;
        usage_.calls += admitted_ ? 1 : 0;
    }
    ~Call()
    {
        if (!admitted_)
            return;
        const std::lock_guard lock(usage_.mutex);
        if (--usage_.calls == 0)
            usage_.idle.notify_all();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool admitted() const { return admitted_; }

private:
    Usage& usage_;
    bool admitted_ = false;
};

}  // namespace qz5::link
