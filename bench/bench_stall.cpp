// The window thread's longest event-loop stall while the link's transactions run: a 1 ms timer on
// the window thread records the largest gap between two of its ticks. Beside it, two figures that
// tell whose the stall is: the longest single event the window thread handled (the program's own
// work), and the longest gap of a plain thread that only sleeps 1 ms at a time (the machine's).

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SimulatedUnit.h"
#include "WindowBench.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace {

using namespace qz5;

constexpr int kRuns = 3;
constexpr double kGoalMs = 50;
constexpr int kIdleMs = 2000;

struct Stall {
    double timerGapMs = 0;
    bench::LongestEvent longestEvent;
    double plainSleeperGapMs = 0;
};

class StallMeter {
public:
    void Start(bench::TimedApplication& application)
    {
        application.TakeLongest();
        sleeper_ = std::make_unique<bench::PlainSleeper>();
        timerGap_.Start();
    }

    Stall Stop(bench::TimedApplication& application)
    {
        return {timerGap_.StopMs(), application.TakeLongest(), sleeper_->StopMs()};
    }

private:
    bench::TimerGapMeter timerGap_;
    std::unique_ptr<bench::PlainSleeper> sleeper_;
};

class StallBench {
public:
    StallBench(bench::TimedApplication& application, TForm1& window, link::LinkController& controller)
        : application_(application), window_(window), controller_(controller)
    {
    }

    Stall Idle()
    {
        meter_.Start(application_);
        bench::Serve(kIdleMs);
        return meter_.Stop(application_);
    }

    // From just before the button is clicked until its transaction has ended. The click is posted,
    // so its handler runs from the event loop like a user's click.
    Stall Click(const char* button)
    {
        meter_.Start(application_);
        bench::Serve(20);
        QMetaObject::invokeMethod(window_.findChild<QPushButton*>(QString::fromLatin1(button)), "click",
                                  Qt::QueuedConnection);
        bench::Serve(1);
        if (!bench::WaitForTransaction(controller_)) {
            std::fprintf(stderr, "bench_stall: %s did not finish\n", button);
            std::exit(1);
        }
        bench::Serve(20);
        return meter_.Stop(application_);
    }

private:
    bench::TimedApplication& application_;
    TForm1& window_;
    link::LinkController& controller_;
    StallMeter meter_;
};

void Report(const char* what, const std::vector<Stall>& stalls)
{
    const auto byGap = [](const Stall& a, const Stall& b) { return a.timerGapMs < b.timerGapMs; };
    const auto byEvent = [](const Stall& a, const Stall& b) { return a.longestEvent.ns < b.longestEvent.ns; };
    const Stall& worstGap = *std::max_element(stalls.begin(), stalls.end(), byGap);
    const Stall& worstEvent = *std::max_element(stalls.begin(), stalls.end(), byEvent);
    const double worstEventMs = double(worstEvent.longestEvent.ns) / 1e6;

    std::printf("  %s\n    runs (ms): timer gap / longest event / plain sleeper's gap:", what);
    for (const Stall& stall : stalls)
        std::printf("  %.1f / %.1f / %.1f", stall.timerGapMs, double(stall.longestEvent.ns) / 1e6,
                    stall.plainSleeperGapMs);
    std::printf("\n    longest stall %.1f ms: goal %s\n", worstGap.timerGapMs,
                worstGap.timerGapMs < kGoalMs ? "met" : "MISSED");
    std::printf("    longest event %.1f ms (%s): goal %s\n", worstEventMs, worstEvent.longestEvent.what.c_str(),
                worstEventMs < kGoalMs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowProfile profile;
    bench::TimedApplication application(argc, argv);
    sim::SimulatedUnit unit;  // streams speed lines, as a unit beside a road does
    profile.MapCom1(unit.devicePath(), "115200");

    TForm1 window;
    window.show();
    const auto ownedController = app::MakeLinkController(window);
    link::LinkController& controller = *ownedController;
    bench::Serve(300);  // the first paint

    StallBench bench(application, window, controller);
    std::vector<Stall> idle, connects, getInfos, disconnects;
    for (int run = 0; run < kRuns; ++run) {
        idle.push_back(bench.Idle());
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

    std::printf("bench_stall: the window thread's longest stall, as the largest gap between ticks of a 1 ms\n"
                "timer (main window shown on the offscreen platform, simulated unit at 115200 baud, %d runs);\n"
                "goal: under 50 ms. Beside it: the longest single event the window thread handled, and the\n"
                "longest gap of a plain thread that only sleeps 1 ms at a time, over the same span.\n",
                kRuns);
    Report("idle (2 s, nothing running)", idle);
    Report("connect", connects);
    Report("Get Info", getInfos);
    Report("disconnect", disconnects);
    return 0;
}
