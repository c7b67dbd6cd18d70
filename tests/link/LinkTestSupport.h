/*
 * Records each view call from any thread under one mutex, so a test can read a consistent copy
 * while the link's threads are still running. Most calls append a text event such as "echo:..." or
 * "output:..."; received bytes, key-value pairs, the last answers and the last ConnectProblem are
 * kept in their own fields, and received bytes wake any WaitForReceived. The free functions at the
 * end turn report pairs and the simulated unit's report rows into key sets for comparison.
 */
#pragma once

// A window stand-in for the link tests: records every call, from whichever thread it comes.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ReportRows.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {

class RecordingView : public link::LinkView, public link::ConnectView {
public:
    // LinkView
    void EchoLine(const std::string& line) override { Record("echo:" + line); }
    void LineLost() override { Record("line lost"); }
    // Received bytes are kept apart from the events and wake any waiter, since they arrive
    // piecemeal and are searched as one growing text.
    void ShowReceived(std::string bytes) override
    {
        std::lock_guard guard(mutex_);
        received_ += bytes;
        changed_.notify_all();
    }

    // ReplySink
    void KeyValue(const std::string& key, const std::string& value) override
    {
        // A pair is stored with its value and is also recorded as an event, so the order of keys
        // among the other calls can be checked too.
        std::lock_guard guard(mutex_);
        pairs_.emplace_back(key, value);
        events_.push_back("pair:" + key);
    }
    void CopyrightLine(const std::string& line) override { Record("copyright:" + line); }
    void UnrecognisedLine(const std::string& line) override { Record("other:" + line); }

    // QueryView, ConnectView
    void HideReportedPages() override { Record("hide pages"); }
    void AppendOutputLine(const std::string& line) override { Record("output:" + line); }
    void TrimOutput() override { Record("trim"); }
    void ReportAnswers(std::string configuration, std::string identity) override
    {
        std::lock_guard guard(mutex_);
        answers_ = {std::move(configuration), std::move(identity)};
    }
    void ShowConnected() override { Record("connected"); }
    void SetConnectedControls(bool on) override { Record(on ? "controls on" : "controls off"); }
    // The problem is stored before the event is recorded, so a test that sees "unable to connect"
    // finds its reason already set; the inner scope releases the mutex first because Record locks
    // it again.
    void ShowUnableToConnect(const link::ConnectProblem& problem) override
    {
        {
            std::lock_guard guard(mutex_);
            problem_ = problem;
        }
        Record("unable to connect");
    }
    void ShowDisconnected() override { Record("disconnected"); }
    void MarkDisconnected() override { Record("flag cleared"); }

    // The Output line of the last failed connect attempt.
    std::string WhyUnableToConnect() const { return Problem().why; }
    link::ConnectProblem Problem() const
    {
        std::lock_guard guard(mutex_);
        return problem_;
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard guard(mutex_);
        return events_;
    }
    // The configuration and identity answers of the last query, as read.
    std::pair<std::string, std::string> Answers() const
    {
        std::lock_guard guard(mutex_);
        return answers_;
    }
    std::vector<std::pair<std::string, std::string>> Pairs() const
    {
        std::lock_guard guard(mutex_);
        return pairs_;
    }
    std::string Received() const
    {
        std::lock_guard guard(mutex_);
        return received_;
    }
    // The predicate is tested before any waiting, so a needle already received returns at once;
    // false means it had not arrived when the timeout ran out.
    bool WaitForReceived(const std::string& needle, std::chrono::milliseconds timeout) const
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, timeout,
                                 [&] { return received_.find(needle) != std::string::npos; });
    }
    // The Output pane lines among the events recorded after `from` events.
    std::vector<std::string> OutputLinesAfter(std::size_t from) const
    {
        // Works on a copy of the events, so the mutex is not held during the scan.
        const auto all = Events();
        std::vector<std::string> lines;
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].rfind("output:", 0) == 0)
                lines.push_back(all[i].substr(7));
        return lines;
    }
    bool Has(const std::string& event) const
    {
        const auto all = Events();
        // Matches a whole event, not a prefix, so "output:" lines are found only with their full
        // text.
        return std::find(all.begin(), all.end(), event) != all.end();
    }

private:
    void Record(std::string event)
    {
        std::lock_guard guard(mutex_);
        events_.push_back(std::move(event));
    }

    // Mutable so the const readers can lock it and wait on it.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
    link::ConnectProblem problem_;
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::pair<std::string, std::string> answers_;
    std::string received_;
};

// A set, so a key reported twice counts once and the order of keys does not matter.
inline std::set<std::string> KeysOf(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : pairs)
        keys.insert(key);
    return keys;
}

// The pairs of a report without the unit's running clock, which moves between two queries.
inline std::vector<std::pair<std::string, std::string>> WithoutClock(std::vector<std::pair<std::string, std::string>> pairs)
{
    // Drops every "Time" pair, leaving the reports of two queries comparable.
    std::erase_if(pairs, [](const auto& pair) { return pair.first == "Time"; });
    return pairs;
}

// The keys that a full report from the simulated unit is expected to carry.
inline std::set<std::string> ReportKeys()
{
    std::set<std::string> keys;
    for (const auto& row : sim::reportRows())
        keys.insert(std::string(row.key));
    return keys;
}

}  // namespace qz5::test
