// The speed plot's cost: qz5sim, in a process of its own, streams speed lines at about 200 lines/s
// and then at the full line rate; the window quick-connects to it and shows them, first with the
// speed plot closed, then open. Prints this process's CPU time per second of stream and the window
// thread's longest stall in each phase, and how much of the last minute the plot holds at the full
// line rate, beside the goals.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "WindowBench.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"
#include "services/widgets/SpeedPlotWindow.h"

namespace {

using namespace qz5;

constexpr const char* kBaud = "115200";
constexpr int kWarmUpMs = 1000;  // the backlog of the line is read before measuring starts
constexpr int kPhaseMs = 10000;
constexpr int kOpeningMs = 500;
constexpr int kFillMs = 62000;  // a little more than the minute the plot shows
constexpr double kGoalExtraPercent = 5;
constexpr double kGoalStallMs = 16;
constexpr double kShownSeconds = 60;

// CPU, the 1 ms timer's longest gap, the longest single event and a plain sleeping thread's longest
// gap over one phase: the last two tell the program's own stalls from the machine's.
struct PhaseFigures {
    bench::Phase cpu;
    double timerGapMs = 0;
    bench::LongestEvent longestEvent;
    bench::LongestEvent longestPlotEvent;  // of the plot window, its widgets and its timer
    double sleeperGapMs = 0;
};

double Ms(const bench::LongestEvent& event)
{
    return double(event.ns) / 1e6;
}

PhaseFigures MeasurePhase(bench::TimedApplication& application, int milliseconds)
{
    bench::TimerGapMeter timerGap;
    application.TakeLongest();
    application.TakeLongestWatched();
    bench::PlainSleeper sleeper;
    timerGap.Start();
    PhaseFigures figures;
    figures.cpu = bench::Measure(milliseconds);
    figures.timerGapMs = timerGap.StopMs();
    figures.longestEvent = application.TakeLongest();
    figures.longestPlotEvent = application.TakeLongestWatched();
    figures.sleeperGapMs = sleeper.StopMs();
    return figures;
}

struct RunFigures {
    double linesPerSecond = 0;
    PhaseFigures closed;
    PhaseFigures open;
    bench::LongestEvent opening;
    double heldSeconds = 0;  // how far back the plot's readings reach after kFillMs of stream
    std::size_t heldReadings = 0;
};

// Thrown on a failed step; the unwinding stops the simulated unit's process.
void Fail(const char* what)
{
    throw std::runtime_error(what);
}

// One stream: the window connected to a unit that writes a line every intervalMs.
RunFigures RunAt(bench::TimedApplication& application, const bench::WindowProfile& profile, int intervalMs,
                 bool fillTheMinute)
{
    bench::StreamingUnit unit(QZ5SIM_PROGRAM, kBaud, intervalMs);
    if (unit.Device().empty())
        Fail("qz5sim printed no device");
    profile.MapCom1(unit.Device(), kBaud);

    TForm1 window;
    window.show();
    const auto ownedController = app::MakeLinkController(window);
    link::LinkController& controller = *ownedController;
    services::SpeedPlotWindow* plot = app::AttachSpeedPlot(window, controller);
    application.Watch([plot](const QObject* receiver) {
        for (; receiver != nullptr; receiver = receiver->parent())
            if (receiver == plot)
                return true;
        return false;
    });
    std::size_t lines = 0;
    QObject::connect(&controller, &link::LinkController::LinesReceived,
                     [&lines](const QStringList& received) { lines += std::size_t(received.size()); });
    window.findChild<QCheckBox*>(QStringLiteral("QuickCon"))->setChecked(true);
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    if (!bench::WaitForTransaction(controller) || !window.Connected())
        Fail("unable to connect");
    QElapsedTimer streaming;
    streaming.start();
    bench::Serve(kWarmUpMs);

    RunFigures figures;
    const std::size_t linesBefore = lines;
    figures.closed = MeasurePhase(application, kPhaseMs);
    figures.linesPerSecond = double(lines - linesBefore) / figures.closed.cpu.wallSeconds;
    application.TakeLongest();
    window.findChild<QAction*>(QStringLiteral("SpeedPlot1"))->trigger();
    bench::Serve(kOpeningMs);
    figures.opening = application.TakeLongest();
    figures.open = MeasurePhase(application, kPhaseMs);
    if (fillTheMinute) {
        bench::Serve(int(std::max<qint64>(0, kFillMs - streaming.elapsed())));
        const auto& samples = plot->History().Samples();
        figures.heldReadings = samples.size();
        if (!samples.empty())
            figures.heldSeconds =
                std::chrono::duration<double>(services::SpeedHistory::Clock::now() - samples.front().at).count();
    }
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    bench::WaitForTransaction(controller);
    application.Watch(nullptr);
    return figures;
}

void ReportPhase(const char* what, const PhaseFigures& phase)
{
    std::printf("    plot %-6s CPU %5.2f%% of one core; longest stall %6.1f ms; longest event %.1f ms (%s),\n"
                "                the plot's own %.1f ms (%s); a plain sleeping thread's longest gap %.1f ms\n",
                what, phase.cpu.PercentOfOneCore(), phase.timerGapMs, Ms(phase.longestEvent),
                phase.longestEvent.what.c_str(), Ms(phase.longestPlotEvent), phase.longestPlotEvent.what.c_str(),
                phase.sleeperGapMs);
}

void Report(const char* what, const RunFigures& run, bool withGoals)
{
    const double extra = run.open.cpu.PercentOfOneCore() - run.closed.cpu.PercentOfOneCore();
    std::printf("  %s: %.0f lines/s\n", what, run.linesPerSecond);
    ReportPhase("closed", run.closed);
    ReportPhase("open", run.open);
    std::printf("    opening the plot: longest event %.1f ms (%s)\n", Ms(run.opening), run.opening.what.c_str());
    std::printf("    the open plot costs %+.2f%% of one core", extra);
    if (withGoals) {
        const double ownMs = Ms(run.open.longestPlotEvent);
        std::printf(": goal at most %.0f%%: %s;\n    longest stall with the plot open %.1f ms: goal under %.0f ms: %s"
                    " (the plot's own longest event %.1f ms: %s)",
                    kGoalExtraPercent, extra <= kGoalExtraPercent ? "met" : "MISSED", run.open.timerGapMs,
                    kGoalStallMs, run.open.timerGapMs < kGoalStallMs ? "met" : "MISSED", ownMs,
                    ownMs < kGoalStallMs ? "under the goal" : "OVER the goal");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowProfile profile;  // the application object is made in it
    bench::TimedApplication application(argc, argv);
    RunFigures moderate;
    RunFigures full;
    try {
        moderate = RunAt(application, profile, 5, false);
        full = RunAt(application, profile, 1, true);
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "bench_plot: %s\n", failure.what());
        return 1;
    }

    std::printf("bench_plot: qz5sim (own process, --gap 0) streams into the main window after a quick connect at\n"
                "%s baud, %d s with View > Speed Plot closed, then %d s with it open (offscreen platform).\n"
                "Stall: the largest gap between ticks of a 1 ms timer on the window thread. Beside it, whose it\n"
                "is: the longest single event of the window thread, the plot's own longest (its paints and\n"
                "timer), and the longest gap of a plain thread that only sleeps 1 ms at a time (the machine's).\n"
                "Goals at 200 lines/s: the open plot costs at most %.0f%% of one core more than closed, and the\n"
                "window's longest stall is under %.0f ms; at the full line rate the plot holds the whole %.0f s.\n",
                kBaud, kPhaseMs / 1000, kPhaseMs / 1000, kGoalExtraPercent, kGoalStallMs, kShownSeconds);
    Report("--interval 5 (about 200 lines/s)", moderate, true);
    Report("--interval 1 (the full line rate)", full, false);
    const bool holdsTheMinute = full.heldSeconds >= kShownSeconds - 0.5;
    std::printf("    after %.0f s of stream the plot holds %zu readings reaching back %.1f s: goal %.0f s: %s\n",
                kFillMs / 1000.0, full.heldReadings, full.heldSeconds, kShownSeconds,
                holdsTheMinute ? "met" : "MISSED");
    return 0;
}
