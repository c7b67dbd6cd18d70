#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "link/PortLock.h"

namespace qz5::link {

class Port;

// Reads the port in 64-byte pieces while connected and hands each non-empty piece on. Each read is
// made under the port lock, which is released before the piece is handed on, so a transaction that
// waits for the lock gets it within one read. The thread keeps the port it was started on: after a
// disconnect it can never read a port opened by a later connect.
// Threads: its own thread reads and runs `deliver` and `lineLost`; the owner (the link) asks it to
// stop from any thread, and the destructor asks and waits.
class ReceiveThread {
public:
    using Deliver = std::function<void(std::string)>;

    // `lineLost` runs once, when the line has gone (hung up, device removed) while the thread was
    // not asked to stop; the thread ends after it.
    ReceiveThread(std::shared_ptr<Port> port, PortLock& lock, Deliver deliver, std::function<void()> lineLost = {});

    ReceiveThread(const ReceiveThread&) = delete;
    ReceiveThread& operator=(const ReceiveThread&) = delete;

    // Bytes read after this are dropped; the thread ends after its current read. Never waits.
    void RequestStop() { thread_.request_stop(); }

private:
    void Execute(const std::stop_token& stop);

    std::shared_ptr<Port> port_;
    PortLock& lock_;
    Deliver deliver_;
    std::function<void()> lineLost_;
    std::jthread thread_;  // last: starts once every field above is set
};

}  // namespace qz5::link
