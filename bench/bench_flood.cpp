// A device that floods the line as fast as a pseudo-terminal takes it, with no pause and no rate:
// the window quick-connects and shows it for a while. Prints the process's peak memory, the longest
// wait of the window thread's timer and the bytes taken, so a bounded backlog shows in the figures.
// `bench_flood --no-line-ends` floods numbers without any line end between them.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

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

// The far end of a pseudo-terminal, written with numbered lines as fast as the line takes them.
class Flood {
public:
    explicit Flood(const char* lineEnd) : lineEnd_(lineEnd), master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        ::grantpt(master_);
        ::unlockpt(master_);
        path_ = ::ptsname(master_);
    }
    ~Flood()
    {
        stop_ = true;
        if (writer_.joinable())
            writer_.join();
        ::close(master_);
    }

    const std::string& Path() const { return path_; }
    std::size_t Written() const { return written_; }

    void Start()
    {
        ::fcntl(master_, F_SETFL, O_NONBLOCK);  // so that the writer can be stopped while the line is full
        writer_ = std::thread([this] {
            char line[32];
            for (long number = 1; !stop_; ++number) {
                const int length = std::snprintf(line, sizeof line, "L%09ld%s", number, lineEnd_);
                for (int put = 0; put < length && !stop_;) {
                    const ssize_t count = ::write(master_, line + put, std::size_t(length - put));
                    if (count > 0) {
                        put += int(count);
                        written_ += std::size_t(count);
                    } else {
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    }
                }
            }
        });
    }

private:
    const char* lineEnd_;
    int master_;
    std::string path_;
    std::thread writer_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> written_{0};
};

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
    Flood flood(lineEnds ? "\r\n" : "");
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
    flood.Start();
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
