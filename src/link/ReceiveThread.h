#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "link/PortLock.h"

namespace qz5::link {

class Port;

// Reads the port in 64-byte pieces while connected and hands each non-empty piece on. Each read is
// made under the port lock, which is released before the piece is handed on, so a transaction that
// waits for the lock gets it within one read. The thread keeps the port it was started on: after a
// disconnect it can never read a port opened by a later connect.
class ReceiveThread {
public:
    using Deliver = std::function<void(std::string)>;

    // `lineLost` runs on this thread, once, when the line has gone (hung up, device removed) while
    // the thread was not asked to end; the thread ends after it.
    ReceiveThread(std::shared_ptr<Port> port, PortLock& lock, Deliver deliver,
                  std::function<void()> lineLost = {});
    ~ReceiveThread();  // asks the thread to end and waits for it

    ReceiveThread(const ReceiveThread&) = delete;
    ReceiveThread& operator=(const ReceiveThread&) = delete;

    // Bytes read after this are dropped; the thread ends after its current read.
    void Terminate() { terminated_ = true; }
    bool Ended() const { return ended_; }

private:
    void Execute();

    std::shared_ptr<Port> port_;
    PortLock& lock_;
    Deliver deliver_;
    std::function<void()> lineLost_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

}  // namespace qz5::link
