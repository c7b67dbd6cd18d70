/*
 * Records each report of a download as a text event, in arrival order: "status:" or "error:" plus
 * the message text, "progress:record/resends", or a fixed word such as "ended". Reports come from
 * the download's own thread while the test reads from its thread, so a mutex guards the list. A
 * condition variable wakes WaitFor whenever an event is added. Events returns a copy, and Progress
 * and Messages split that copy into progress reports and everything else.
 */
#pragma once

// A stand-in for the programming window: records every report of a download, from its thread.

#include "firmware/ProgrammingMessages.h"
#include "firmware/TProThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace qz5::firmware::test {

class ProgrammingRecorder : public ProgrammingView {
public:
    void ReportStatus(int code) override { Record("status:" + std::string(StatusMessage(code))); }
    void ReportError(int code) override { Record("error:" + std::string(ErrorMessage(code))); }
    void ReportProgress(int recordNumber, int retryCount) override
    {
        Record("progress:" + std::to_string(recordNumber) + "/" + std::to_string(retryCount));
    }
    void ReportPortProblem(std::optional<link::OpenFailure> failure) override
    {
        Record(failure ? "port problem" : "no device");
    }
    void ReportLineLost() override { Record("line lost"); }
    void RunEnded() override { Record("ended"); }

    std::vector<std::string> Events() const
    {
        std::lock_guard guard(mutex_);
        return events_;
    }
    // The progress reports, "record/resends", in order.
    std::vector<std::string> Progress() const
    {
        std::vector<std::string> progress;
        for (const std::string& event : Events())
            if (event.rfind("progress:", 0) == 0)
                progress.push_back(event.substr(9));
        return progress;
    }
    // The reports that are no progress, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::string& event : Events())
            if (event.rfind("progress:", 0) != 0)
                messages.push_back(event);
        return messages;
    }
    bool WaitFor(const std::string& event, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        std::unique_lock guard(mutex_);
        // The predicate is checked under the lock before any waiting and after each wake-up, so an
        // event recorded earlier counts at once. The result is false if the timeout passes without
        // the event, and a zero timeout makes this a single check.
        return changed_.wait_for(guard, timeout, [&] {
            return std::find(events_.begin(), events_.end(), event) != events_.end();
        });
    }

private:
    void Record(std::string event)
    {
        std::lock_guard guard(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
};

}  // namespace qz5::firmware::test
