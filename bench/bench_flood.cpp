// A device that floods the line as fast as a pseudo-terminal takes it, with no pause and no rate:
// the window quick-connects and shows it for a while. Prints the process's peak memory, the longest
// wait of the window thread's timer and the bytes taken, so a bounded backlog shows in the figures.
// `bench_flood --no-line-ends` floods numbers without any line end between them.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>

#include "FloodingDevice.h"
#include "WindowBench.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace {

using namespace qz5;

constexpr int kFloodMs = 5000;
constexpr int kTickMs = 10;
constexpr double kLatencyGoalMs = 250;
constexpr double kMemoryGoalMb = 200;

// Numbered lines, each ended by `lineEnd`.
std::function<std::string(long)> NumberedLines(const char* lineEnd)
{
    return [lineEnd](long number) {
        char line[32];
        std::snprintf(line, sizeof line, "L%09ld%s", number, lineEnd);
        return std::string(line);
    };
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowProfile profile;
    QApplication application(argc, argv);
    const bool lineEnds = !QCoreApplication::arguments().contains(QStringLiteral("--no-line-ends"));
    testsupport::FloodingDevice flood;
    profile.MapCom1(flood.Path(), "115200");

    TForm1 window;
    window.show();
    const auto ownedController = app::MakeLinkController(window);
    link::LinkController& controller = *ownedController;
    window.findChild<QCheckBox*>(QStringLiteral("QuickCon"))->setChecked(true);
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    if (!bench::WaitForTransaction(controller) || !window.Connected()) {
        std::fprintf(stderr, "bench_flood: unable to connect\n");
        return 1;
    }
    const double memoryBefore = PeakMegabytes();

    // The window thread's timer fires every 10 ms when it is free; its longest wait is the latency.
    QElapsedTimer sinceTick;
    qint64 longestWaitMs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWaitMs = std::max(longestWaitMs, sinceTick.elapsed() - kTickMs);
        sinceTick.restart();
    });
    flood.Start(NumberedLines(lineEnds ? "\r\n" : ""));
    sinceTick.start();
    ticker.start(kTickMs);
    bench::Serve(kFloodMs);
    ticker.stop();
    const std::size_t written = flood.Written();
    const QString last = window.Output().Text().section(QLatin1Char('\n'), -1);

    std::printf("bench_flood: a pseudo-terminal flooded without pause for %d ms into the Output pane, %s\n", kFloodMs,
                lineEnds ? "numbered lines" : "numbers without line ends");
    std::printf("  taken from the line: %.1f MB (%.1f MB/s); last line shown: %d characters ending in %s\n",
                double(written) / 1e6, double(written) / 1e3 / kFloodMs, int(last.size()),
                last.right(10).toStdString().c_str());
    std::printf("  peak memory of the process: %.1f MB (%.1f MB when connected); goal under %.0f MB: %s\n",
                PeakMegabytes(), memoryBefore, kMemoryGoalMb, PeakMegabytes() < kMemoryGoalMb ? "met" : "MISSED");
    std::printf("  longest wait of the window thread's %d ms timer: %lld ms; goal under %.0f ms: %s\n", kTickMs,
                static_cast<long long>(longestWaitMs), kLatencyGoalMs,
                double(longestWaitMs) < kLatencyGoalMs ? "met" : "MISSED");
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    return 0;
}
