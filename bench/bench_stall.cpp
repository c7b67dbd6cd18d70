// The window thread's longest event-loop stall while the link's transactions run: a 1 ms timer on
// the window thread records the largest gap between two of its ticks.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "SimulatedUnit.h"
#include "WindowBench.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace {

using namespace qz5;

constexpr int kRuns = 3;
constexpr double kGoalMs = 50;
constexpr int kBaselineMs = 2000;

class StallMeter {
public:
    StallMeter()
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

    // The longest gap since Start(), in milliseconds.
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

class StallBench {
public:
    StallBench(TForm1& window, link::LinkController& controller) : window_(window), controller_(controller) {}

    double Baseline()
    {
        meter_.Start();
        bench::Serve(kBaselineMs);
        return meter_.StopMs();
    }

    // The longest stall from just before the button is clicked until its transaction has ended.
    double Click(const char* button)
    {
        meter_.Start();
        bench::Serve(20);
        window_.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        if (!bench::WaitForTransaction(controller_)) {
            std::fprintf(stderr, "bench_stall: %s did not finish\n", button);
            std::exit(1);
        }
        bench::Serve(20);
        return meter_.StopMs();
    }

private:
    TForm1& window_;
    link::LinkController& controller_;
    StallMeter meter_;
};

void Report(const char* what, const std::vector<double>& stalls)
{
    const double worst = *std::max_element(stalls.begin(), stalls.end());
    std::printf("  %-10s longest stall per run (ms):", what);
    for (const double stall : stalls)
        std::printf(" %.1f", stall);
    std::printf(" -> worst %.1f ms: goal %s\n", worst, worst < kGoalMs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowProfile profile;
    QApplication application(argc, argv);
    sim::SimulatedUnit unit;  // streams speed lines, as a unit beside a road does
    profile.MapCom1(unit.devicePath(), "115200");

    TForm1 window;
    window.show();
    link::LinkController controller(window);
    bench::Serve(300);  // the first paint

    StallBench bench(window, controller);
    std::printf("bench_stall: longest gap between ticks of a 1 ms timer on the window thread\n"
                "(main window shown on the offscreen platform, simulated unit at 115200 baud); goal: under 50 ms\n");
    std::printf("  %-10s longest stall in %d ms: %.1f ms\n", "idle", kBaselineMs, bench.Baseline());

    std::vector<double> connects, getInfos, disconnects;
    for (int run = 0; run < kRuns; ++run) {
        connects.push_back(bench.Click("Connect"));
        if (!window.Connected()) {
            std::fprintf(stderr, "bench_stall: unable to connect\n");
            return 1;
        }
        unit.setOutputOn(true);  // Get Info meets a streaming unit, as in use
        bench::Serve(300);
        getInfos.push_back(bench.Click("RegetInfo"));
        disconnects.push_back(bench.Click("Connect"));
        bench::Serve(300);
    }
    Report("connect", connects);
    Report("Get Info", getInfos);
    Report("disconnect", disconnects);
    return 0;
}
