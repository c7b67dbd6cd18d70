#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "link/Clock.h"
#include "link/Port.h"
#include "link/PortLock.h"
#include "link/PortProblem.h"
#include "link/SessionLog.h"

namespace qz5::link {

class ReceiveThread;
class LogTestRepeatThread;
class TransactionWorker;

// What the link needs from the window. Every member may be called from any thread; the window side
// marshals onto the window thread without making the caller wait for it, except that ShowReceived
// holds the receive thread while the window is a bounded backlog behind.
class LinkView {
public:
    virtual ~LinkView() = default;
    // An echo line of a sent command, added to the Output pane as it is (no trimming).
    virtual void EchoLine(const std::string& line) = 0;
    // Bytes the receive thread read (cut at a zero byte), for the Output pane.
    virtual void ShowReceived(std::string bytes) = 0;
    // The receive thread found the line gone (hung up, device removed) and has ended.
    virtual void LineLost() = 0;
};

// The one link to the unit: the open port, the lock that guards reading it, the echo switch, and
// the owner of the link's threads (receive thread, repeated log test, transaction worker): a
// disconnect stops the receive thread, and the link's end stops and reclaims all three.
// Threads: any thread may open, close, write and start or stop the threads; the worker runs the
// sequences, which read under ReadLock(); the receive thread reads and hands its pieces to the
// view. Every thread hands its results over the same way: through its view, called on that thread.
class Link {
public:
    // The port is opened through `openPort`; pauses and the repeated log test's periods run on `clock`.
    explicit Link(LinkView& view, PortOpener openPort = SerialPortOpener(), Clock& clock = SteadyClock());
    ~Link();

    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Opens the device at the typed rate with that rate's time-outs; an empty path (a name that maps
    // to no device) fails. Nothing stays open on failure, and `failure` tells where it failed.
    bool OpenPort(const std::string& devicePath, std::string_view baudText, OpenFailure* failure = nullptr);
    // Writes one whole command line: writers on different threads never interleave within a
    // line, and no write waits for a read. 0 with no port.
    std::size_t WritePort(std::string_view bytes);
    std::size_t ReadPort(char* buffer, std::size_t maxCount);  // 0 at once with no port
    void ClosePort();
    bool PortOpen() const;
    // True while the open port's line is gone: hung up, or its device removed (it looks now).
    bool PortLost() const;

    PortLock& ReadLock() { return portLock_; }
    // Every line read from and written to the port in this session.
    const SessionLog& Log() const { return sessionLog_; }
    SessionLog& Log() { return sessionLog_; }

    // Frames (addressed to the unit's serial number when one is set), echoes when echo is on, and
    // writes the line. Takes no lock and never reads.
    void SendDeviceCommand(std::string_view line);
    // The serial number that every command from now on is addressed to, or nothing for none. The
    // window sets it whenever the user changes the unit chosen.
    void SetUnitAddress(std::optional<std::string> serialNumber);
    // One read of at most 260 bytes; CR LF turned into LF; upper-cased. The caller holds ReadLock()
    // and has sent its command.
    std::string ReadReplyChunk();

    // Every pause of a blocking sequence goes through here, on the link's clock. With a port open
    // it watches the port's line for the whole duration and ends early when the line goes down,
    // which PortLost() then tells.
    void Pause(std::chrono::milliseconds duration) const;

    void SetEcho(bool on) { echo_ = on; }
    bool Echo() const { return echo_; }

    // A new receive thread on the port that is open now; a thread asked to stop before is
    // reclaimed first.
    void StartReceiving();
    // Asks the receive thread to end, without waiting for it.
    void StopReceiving();

    // Sends "Log Test\n" at once and then every period, on a thread of its own, until stopped. A
    // new start replaces the thread, which ends without sending again; the start waits for it at
    // most for the line it is sending. A stop never waits.
    void StartLogTestRepeat(std::chrono::milliseconds period);
    void StopLogTestRepeat();

    // The transaction worker: jobs run one at a time, in the order posted.
    void PostTransaction(std::function<void()> job);
    bool TransactionsIdle() const;

private:
    std::shared_ptr<Port> CurrentPort() const;

    LinkView& view_;
    const PortOpener openPort_;
    Clock& clock_;
    mutable std::mutex portMutex_;  // which port is open; a reader or writer keeps its own share of it
    std::shared_ptr<Port> port_;
    std::mutex writeMutex_;  // one command line at a time on the wire
    PortLock portLock_;      // one reader at a time: the receive thread or a sequence
    std::atomic<bool> echo_{false};
    mutable std::mutex addressMutex_;  // guards unitAddress_, set on the window thread, read by senders
    std::optional<std::string> unitAddress_;
    SessionLog sessionLog_;

    std::mutex receiverMutex_;  // starting and stopping the receive thread
    std::unique_ptr<ReceiveThread> receiver_;

    std::mutex repeatMutex_;  // starting and stopping the repeated log test
    std::unique_ptr<LogTestRepeatThread> repeater_;

    std::unique_ptr<TransactionWorker> worker_;
};

}  // namespace qz5::link
