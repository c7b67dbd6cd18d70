#pragma once

// What the window benchmarks share: a settings profile of their own, waiting for the link
// controller's transactions, and the meters of the window thread's stalls.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <utility>

#include "link/widgets/LinkController.h"

namespace qz5::bench {

// User and machine settings in a fresh temporary folder, so no benchmark reads or changes the
// user's files; the window draws on the offscreen platform. Made before the application object.
class WindowProfile {
public:
    WindowProfile()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("XDG_CONFIG_HOME", (folder_.path() + "/user").toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_DIRS", (folder_.path() + "/machine").toLocal8Bit().constData(), 1);
    }

    // COM1 is the given device, and the Baud box starts with the given rate.
    void MapCom1(const std::string& device, const std::string& baud) const
    {
        const std::filesystem::path file = folder_.path().toStdString() + "/user/Tavrin/QZ5Config.ini";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "baud=" << baud << "\n[ports]\nCOM1=" << device << "\n";
    }

private:
    QTemporaryDir folder_;
};

// Serves the window thread until the transaction under way has finished; false after timeoutMs.
inline bool WaitForTransaction(link::LinkController& controller, int timeoutMs = 20000)
{
    if (!controller.Busy())
        return true;
    QEventLoop loop;
    QObject::connect(&controller.Runner(), &link::TransactionRunner::TransactionFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !controller.Busy();
}

// Serves the window thread for a while.
inline void Serve(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of this process (RUSAGE_SELF) or of its ended or waited-for children (RUSAGE_CHILDREN).
inline double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Phase {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double PercentOfOneCore() const { return 100 * cpuSeconds / wallSeconds; }
};

// Serves the window thread for a while and measures this process's CPU time meanwhile.
inline Phase Measure(int milliseconds)
{
    QElapsedTimer wall;
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    wall.start();
    Serve(milliseconds);
    return {double(wall.nsecsElapsed()) / 1e9, CpuSeconds(RUSAGE_SELF) - cpuBefore};
}

// qz5sim in a process of its own, streaming a speed line every intervalMs without a pause between
// vehicles; it prints the device path on its first line.
class StreamingUnit {
public:
    StreamingUnit(const char* program, const char* baud, int intervalMs) : intervalMs_(intervalMs)
    {
        life_.start();
        process_.start(QString::fromLocal8Bit(program),
                       {"--rate", baud, "--interval", QString::number(intervalMs), "--gap", "0"});
        while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
        }
        device_ = process_.readLine().trimmed().toStdString();
    }
    ~StreamingUnit() { Stop(); }

    const std::string& Device() const { return device_; }
    // The unit writes at most one line an interval.
    std::size_t LinesWrittenAtMost() const { return std::size_t(life_.elapsed() / intervalMs_) + 1; }

    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        process_.waitForFinished(5000);
    }

private:
    int intervalMs_;
    QElapsedTimer life_;
    QProcess process_;
    std::string device_;
};

// The largest gap between ticks of a 1 ms timer on the window thread: how long the window went
// without serving its events.
class TimerGapMeter {
public:
    TimerGapMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        longestNs_ = 0;
        clock_.start();
        lastNs_ = 0;
        timer_.start();
    }
    double StopMs()
    {
        Tick();
        timer_.stop();
        return double(longestNs_) / 1e6;
    }

private:
    void Tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longestNs_ = std::max(longestNs_, now - lastNs_);
        lastNs_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

// The longest single event the window thread handled, and what it was.
struct LongestEvent {
    qint64 ns = 0;
    std::string what;
};

// Times every event the window thread handles from its event loop.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // The handler may delete the receiver (deferred deletes, single-shot timers).
        const char* className = receiver->metaObject()->className();
        const int type = event->type();
        const QPointer<QObject> alive(receiver);
        ++depth_;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ns = clock.nsecsElapsed();
        --depth_;
        const auto describe = [&] {
            return LongestEvent{ns, std::string(className) + " '" + (alive ? alive->objectName().toStdString() : "") +
                                        "' event " + std::to_string(type)};
        };
        if (ns > longest_.ns)
            longest_ = describe();
        if (ns > longestWatched_.ns && watched_ && watched_(alive))
            longestWatched_ = describe();
        return handled;
    }

    LongestEvent TakeLongest() { return std::exchange(longest_, {}); }
    // Keeps apart the longest event of the receivers for which `watched` is true (a receiver the
    // event deleted is passed as null).
    void Watch(std::function<bool(const QObject*)> watched) { watched_ = std::move(watched); }
    LongestEvent TakeLongestWatched() { return std::exchange(longestWatched_, {}); }

private:
    int depth_ = 0;
    LongestEvent longest_;
    std::function<bool(const QObject*)> watched_;
    LongestEvent longestWatched_;
};

// A plain thread that sleeps 1 ms at a time and keeps its longest gap.
class PlainSleeper {
public:
    PlainSleeper()
        : thread_([this] {
              auto last = std::chrono::steady_clock::now();
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const auto now = std::chrono::steady_clock::now();
                  longestNs_ = std::max<qint64>(longestNs_, (now - last).count());
                  last = now;
              }
          })
    {
    }
    double StopMs()
    {
        stop_ = true;
        thread_.join();
        return double(longestNs_) / 1e6;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<qint64> longestNs_{0};
    std::thread thread_;
};

}  // namespace qz5::bench
