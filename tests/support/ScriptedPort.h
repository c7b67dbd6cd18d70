#pragma once

// A unit behind an in-memory port, for the rules of the link's transactions and the download: the
// test scripts what the unit answers to what it receives, every byte written is recorded in order,
// and a read that finds nothing waits out its time-out on a FakeClock instead of the real one.
//
//   FakeClock clock;
//   ScriptedUnit unit(clock);
//   unit.On("STOP\r", "");            // silence
//   unit.On("OK\r", "OK\r\n");
//   link::Link link(view, unit.Opener(), clock);

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "link/Port.h"

namespace qz5::test {

class ScriptedUnit {
public:
    using Match = std::function<bool(std::string_view written)>;
    // An answer of the unit: its bytes arrive `after` the write they answer, on the fake clock.
    struct Reply {
        Reply(std::string text, std::chrono::milliseconds delay = {}) : bytes(std::move(text)), after(delay) {}
        Reply(const char* text) : bytes(text) {}
        std::string bytes;
        std::chrono::milliseconds after{0};
    };

    explicit ScriptedUnit(FakeClock& clock) : clock_(clock) {}

    // Each write that `match` accepts is answered by the next of `answers` (the last one repeats;
    // "" is silence) and then runs `then`, if any, on the writing thread. Rules are tried in the
    // order they were given; a write that none accepts gets no answer.
    void On(Match match, std::vector<Reply> answers, std::function<void()> then = {})
    {
        std::lock_guard guard(mutex_);
        rules_.push_back({std::move(match), {answers.begin(), answers.end()}, std::move(then)});
    }
    // The same for writes of exactly `written`, one answer every time.
    void On(std::string written, Reply answer, std::function<void()> then = {})
    {
        On([written](std::string_view bytes) { return bytes == written; }, {std::move(answer)}, std::move(then));
    }
    void On(std::string written, std::vector<Reply> answers)
    {
        On([written](std::string_view bytes) { return bytes == written; }, std::move(answers));
    }

    // Answers the writes that no rule accepts: the pieces it returns arrive one by one.
    void OtherwiseAnswer(std::function<std::vector<std::string>(std::string_view written)> answer)
    {
        std::lock_guard guard(mutex_);
        otherwise_ = std::move(answer);
    }

    // Bytes the unit sends unasked; the next read gets them.
    void Send(std::string bytes)
    {
        std::lock_guard guard(mutex_);
        arrivals_.push_back({std::move(bytes), clock_.Now()});
    }
    // A unit that never falls silent: a read that finds nothing else gets `line`.
    void KeepTalking(std::string line)
    {
        std::lock_guard guard(mutex_);
        chatter_ = std::move(line);
    }
    // The line goes down (the unit hung up, the adapter was pulled) until the next open.
    void HangUp()
    {
        std::lock_guard guard(mutex_);
        lineDown_ = true;
    }
    // The next opens fail as `failure` says.
    void RefuseOpens(link::OpenFailure failure)
    {
        std::lock_guard guard(mutex_);
        refusal_ = failure;
    }

    // Every byte written to the unit, in order.
    std::string Received() const
    {
        std::lock_guard guard(mutex_);
        return received_;
    }
    void ClearReceived()
    {
        std::lock_guard guard(mutex_);
        received_.clear();
    }
    // Waits until the bytes received contain `needle`; the limit is real time, a guard against a
    // fault only.
    bool WaitForReceived(const std::string& needle, std::chrono::seconds limit = std::chrono::seconds(10)) const
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, limit, [&] { return received_.find(needle) != std::string::npos; });
    }
    // The opens so far: the device path and the line rate of each.
    std::vector<std::pair<std::string, int>> Opens() const
    {
        std::lock_guard guard(mutex_);
        return opens_;
    }
    // The time-outs of the last open.
    link::PortTimeouts Timeouts() const
    {
        std::lock_guard guard(mutex_);
        return timeouts_;
    }

    link::PortOpener Opener();

private:
    friend class ScriptedPort;

    struct Rule {
        Match match;
        std::deque<Reply> answers;
        std::function<void()> then;
    };
    struct Arrival {
        std::string bytes;
        link::Clock::TimePoint due;
    };

    std::size_t Write(std::string_view bytes)
    {
        std::function<void()> then;
        {
            std::lock_guard guard(mutex_);
            if (lineDown_)
                return 0;
            received_.append(bytes);
            changed_.notify_all();
            const auto rule = std::find_if(rules_.begin(), rules_.end(), [&](const Rule& r) { return r.match(bytes); });
            if (rule != rules_.end()) {
                const Reply& reply = rule->answers.front();
                if (!reply.bytes.empty())
                    arrivals_.push_back({reply.bytes, clock_.Now() + reply.after});
                if (rule->answers.size() > 1)
                    rule->answers.pop_front();
                then = rule->then;
            } else if (otherwise_) {
                for (std::string& piece : otherwise_(bytes))
                    arrivals_.push_back({std::move(piece), clock_.Now()});
            }
        }
        if (then)
            then();
        return bytes.size();
    }

    // One read: the front arrival (or as much of it as fits) once it is due within the read total,
    // else the unit's chatter, else nothing once the read total has passed on the fake clock.
    std::size_t Read(char* buffer, std::size_t maxCount, int readTotal, bool& lineDown)
    {
        const auto total = std::chrono::milliseconds(readTotal);
        {
            std::lock_guard guard(mutex_);
            lineDown = lineDown_;
            const auto now = clock_.Now();
            const bool arrives = !arrivals_.empty() && arrivals_.front().due <= now + total;
            if (!lineDown_ && (arrives || !chatter_.empty())) {
                if (arrives && arrivals_.front().due > now)
                    clock_.Advance(std::chrono::duration_cast<std::chrono::milliseconds>(arrivals_.front().due - now));
                std::string& front = arrives ? arrivals_.front().bytes : chatter_;
                const std::size_t count = std::min(maxCount, front.size());
                front.copy(buffer, count);
                if (arrives) {
                    front.erase(0, count);
                    if (front.empty())
                        arrivals_.pop_front();
                }
                return count;
            }
        }
        clock_.Advance(total);
        std::this_thread::yield();  // a receive thread reading a silent unit does not hog the machine
        return 0;
    }

    FakeClock& clock_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Rule> rules_;
    std::function<std::vector<std::string>(std::string_view)> otherwise_;
    std::deque<Arrival> arrivals_;
    std::string chatter_;
    std::string received_;
    bool lineDown_ = false;
    std::optional<link::OpenFailure> refusal_;
    std::vector<std::pair<std::string, int>> opens_;
    link::PortTimeouts timeouts_;
};

// One open of a ScriptedUnit.
class ScriptedPort : public link::Port {
public:
    ScriptedPort(ScriptedUnit& unit, const link::PortTimeouts& timeouts) : unit_(unit), timeouts_(timeouts) {}

    std::size_t Read(char* buffer, std::size_t maxCount) override
    {
        if (closed_ || maxCount == 0)
            return 0;
        bool down = false;
        const std::size_t count = unit_.Read(buffer, maxCount, timeouts_.readTotalFor(maxCount), down);
        lineDown_ = lineDown_ || down;
        return count;
    }
    std::size_t Write(std::string_view bytes) override
    {
        if (closed_)
            return 0;
        const std::size_t count = unit_.Write(bytes);
        lineDown_ = lineDown_ || count < bytes.size();
        return count;
    }
    void Close() override { closed_ = true; }
    bool LineDown() const override { return lineDown_; }
    bool WatchLine(std::chrono::milliseconds duration) override
    {
        if (closed_)
            return lineDown_;
        {
            std::lock_guard guard(unit_.mutex_);
            lineDown_ = lineDown_ || unit_.lineDown_;
        }
        if (!lineDown_ && duration.count() > 0)
            unit_.clock_.SleepFor(duration);
        return lineDown_;
    }

private:
    ScriptedUnit& unit_;
    const link::PortTimeouts timeouts_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> lineDown_{false};
};

// Holds the thread that reaches it until the test lets it go; for a test that acts while a
// sequence is at a given step.
class Hold {
public:
    void Here()
    {
        std::unique_lock guard(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(guard, [this] { return released_; });
    }
    bool WaitUntilReached(std::chrono::seconds limit = std::chrono::seconds(10))
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, limit, [this] { return reached_; });
    }
    void Release()
    {
        std::lock_guard guard(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

inline link::PortOpener ScriptedUnit::Opener()
{
    return [this](const std::string& devicePath, int lineRate, const link::PortTimeouts& timeouts,
                  link::OpenFailure* failure) -> std::unique_ptr<link::Port> {
        std::lock_guard guard(mutex_);
        opens_.emplace_back(devicePath, lineRate);
        timeouts_ = timeouts;
        if (refusal_) {
            if (failure)
                *failure = *refusal_;
            return nullptr;
        }
        lineDown_ = false;
        return std::make_unique<ScriptedPort>(*this, timeouts);
    };
}

}  // namespace qz5::test
