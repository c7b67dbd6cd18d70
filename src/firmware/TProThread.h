#pragma once

#include "firmware/SRecordFile.h"
#include "link/Clock.h"
#include "link/Port.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <stop_token>
#include <thread>

namespace qz5::firmware {

// Where a download reports. Called on the download's own thread; an implementation must hand the
// reports on without making the download wait for the window.
class ProgrammingView {
public:
    virtual ~ProgrammingView() = default;
    virtual void ReportStatus(int code) = 0;
    virtual void ReportError(int code) = 0;
    // Why the port could not be opened, just after its error: where opening failed, or nothing
    // when the port name maps to no device.
    virtual void ReportPortProblem(std::optional<link::OpenFailure> /*failure*/) {}
    // The device went away during the run (a USB adapter pulled): after the run's error.
    virtual void ReportLineLost() {}
    // recordNumber: the 1-based record being sent; retryCount: resend requests of this run.
    virtual void ReportProgress(int recordNumber, int retryCount) = 0;
    // The last call of a run, after its last report.
    virtual void RunEnded() = 0;
};

// The line settings of a download. The defaults are the unit loader's; tests shorten the waits.
struct ProgrammingLine {
    int lineRate = 115200;
    link::PortTimeouts timeouts{50, 10, 10, 2, 5};
    int erasePolls = 500;                        // polls for the verdict of the first records
    std::chrono::milliseconds erasePollPause{200};
    link::Clock* clock = &link::SteadyClock();  // the erase polls' pauses
    link::PortOpener openPort = link::SerialPortOpener();
};

// One firmware download on a thread of its own, started at construction: wakes the unit's loader
// with "A" until it answers "OK", asks for a download, then sends the records one at a time and
// reads the unit's verdict after each. Stop requests are looked at between the steps; a read,
// write or pause in progress runs to its end. The port is closed on every path.
// Threads: its own thread runs the download and reports to the view; the owner (the programming
// window) asks it to stop and waits for it.
class TProThread {
public:
    // devicePath: the device of the chosen port, nothing when the name maps to no device.
    TProThread(std::optional<std::string> devicePath, std::shared_ptr<const RecordList> records,
               ProgrammingView& view, ProgrammingLine line = {});
    // Stops the run and waits for its end.
    ~TProThread() = default;

    TProThread(const TProThread&) = delete;
    TProThread& operator=(const TProThread&) = delete;

    void Terminate() { thread_.request_stop(); }
    // Waits for the run to end.
    void WaitFor();
    // True once the run has made its last report.
    bool Ended() const { return ended_; }

private:
    void Execute(std::stop_token stop);
    bool Terminated() const { return stop_.stop_requested(); }
    std::unique_ptr<link::Port> OpenLine(link::OpenFailure& failure) const;
    void Handshake(link::Port& port);
    bool RequestDownload(link::Port& port);
    bool SendRecords(link::Port& port);
    std::size_t ReadVerdict(link::Port& port, char* verdict);
    void Pause(std::chrono::milliseconds length) const;
    void ReportStatus(int code) { view_.ReportStatus(code); }
    void ReportError(int code) { view_.ReportError(code); }
    void ReportProgress() { view_.ReportProgress(recordNumber_, retryCount_); }

    const std::optional<std::string> devicePath_;
    const std::shared_ptr<const RecordList> records_;
    ProgrammingView& view_;
    const ProgrammingLine line_;
    std::stop_token stop_;  // the run's own: set and read by its thread only
    std::atomic<bool> ended_{false};
    int recordNumber_ = 0;
    int retryCount_ = 0;
    std::jthread thread_;  // last: starts once every field above is set
};

}  // namespace qz5::firmware
