#pragma once

// What the window benchmarks share: a settings profile of their own and waiting for the link
// controller's transactions.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    QObject::connect(&controller, &link::LinkController::TransactionFinished, &loop, &QEventLoop::quit);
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

}  // namespace qz5::bench
