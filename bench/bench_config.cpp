// The configuration report in the window: connect at 115200 baud to the simulated unit whose report
// changes every radio group and check box (each change sends its command back at once), then
// restore the defaults. Prints the window thread's longest stall (a 1 ms timer's largest gap), and
// the time from the unit's last report byte to "Get ID?" beside the floor the read time-outs set.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SimulatedUnit.h"
#include "WindowBench.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace {

using namespace qz5;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr double kStallGoalMs = 50;
constexpr double kFrameMs = 16;
constexpr double kFloorGoal = 1.05;
// At 115200 baud the last data read of a reply ends one read interval after the unit's last byte,
// and the read that finds silence lasts its whole read total (260 bytes).
constexpr double kReadIntervalMs = 10;
constexpr double kQueryReadTotalMs = 261;

// The switches the factory unit reports off: turned on before the program connects, so that the
// first report changes every check box as well as every radio group.
constexpr const char* kSwitchesOn[] = {"Zero Suppress: T\n", "Error Reporting: T\n",
                                       "Display Vehicles: T\n", "Accelerometer: T\n"};

void TurnSwitchesOn(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    termios line{};
    ::tcgetattr(fd, &line);
    ::cfmakeraw(&line);
    ::cfsetspeed(&line, B115200);
    ::tcsetattr(fd, TCSANOW, &line);
    for (const char* command : kSwitchesOn)
        [[maybe_unused]] const auto written = ::write(fd, command, std::char_traits<char>::length(command));
    bench::Serve(200);
    ::close(fd);
}

// Watches the unit: the end of its last write before "Get ID?" arrived, and when it arrived.
class GetIdWatch {
public:
    explicit GetIdWatch(const sim::SimulatedUnit& unit)
        : thread_([this, &unit] {
              // The write time is read before the line is looked at, so that it is never the
              // unit's answer to "Get ID?" itself.
              Clock::time_point written{};
              while (!stop_) {
                  if (unit.received().find("Get ID?\n") != std::string::npos) {
                      arrived_ = Clock::now();
                      lastReportByte_ = written;
                      return;
                  }
                  written = unit.lastWriteEnded();
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
          })
    {
    }
    ~GetIdWatch()
    {
        stop_ = true;
        thread_.join();
    }
    double GapMs()
    {
        stop_ = true;
        thread_.join();
        thread_ = std::thread([] {});
        return std::chrono::duration<double, std::milli>(arrived_ - lastReportByte_).count();
    }

private:
    std::atomic<bool> stop_{false};
    Clock::time_point arrived_{};
    Clock::time_point lastReportByte_{};
    std::thread thread_;
};

bool ClickAndWait(TForm1& window, link::LinkController& controller, const char* button)
{
    QMetaObject::invokeMethod(window.findChild<QPushButton*>(QString::fromLatin1(button)), "click",
                              Qt::QueuedConnection);
    bench::Serve(1);
    return bench::WaitForTransaction(controller);
}

void PrintStall(const char* what, const std::vector<double>& stalls)
{
    std::printf("  %s, longest stall per run (ms):", what);
    for (const double stall : stalls)
        std::printf(" %.1f", stall);
    const double worst = *std::max_element(stalls.begin(), stalls.end());
    std::printf("\n    worst %.1f ms: goal (50 ms) %s; one frame (16 ms) %s\n", worst,
                worst <= kStallGoalMs ? "met" : "MISSED", worst <= kFrameMs ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowProfile profile;
    QApplication application(argc, argv);
    std::vector<double> connectStalls, defaultsStalls, gaps;
    std::size_t sentBack = 0;

    for (int run = 0; run < kRuns; ++run) {
        sim::UnitOptions quiet;
        quiet.outputOn = false;
        sim::SimulatedUnit unit(quiet);
        TurnSwitchesOn(unit.devicePath());
        unit.clearReceived();
        profile.MapCom1(unit.devicePath(), "115200");
        TForm1 window;
        window.show();
        const auto ownedController = app::MakeLinkController(window);
        link::LinkController& controller = *ownedController;
        bench::Serve(300);  // the first paint

        bench::TimerGapMeter meter;
        meter.Start();
        GetIdWatch watch(unit);
        if (!ClickAndWait(window, controller, "Connect") || !window.Connected()) {
            std::fprintf(stderr, "bench_config: unable to connect\n");
            return 1;
        }
        connectStalls.push_back(meter.StopMs());
        gaps.push_back(watch.GapMs());
        const std::string received = unit.received();
        sentBack = std::count(received.begin(), received.end(), '\n') - 2;  // less the two questions

        if (run == 0) {  // five seconds of waiting: once is enough
            meter.Start();
            if (!ClickAndWait(window, controller, "Defaults")) {
                std::fprintf(stderr, "bench_config: Defaults did not finish\n");
                return 1;
            }
            defaultsStalls.push_back(meter.StopMs());
        }
        ClickAndWait(window, controller, "Connect");
    }

    std::printf("bench_config: main window on the offscreen platform, simulated unit at 115200 baud whose\n"
                "report changes every radio group and check box (%zu commands sent back during the report);\n"
                "%d connects, one Defaults (its 5 s wait and Get Info).\n",
                sentBack, kRuns);
    PrintStall("connect", connectStalls);
    PrintStall("Defaults", defaultsStalls);
    const double floorMs = kReadIntervalMs + kQueryReadTotalMs;
    std::printf("  the unit's last byte (report and answers) to \"Get ID?\" (ms):");
    for (const double gap : gaps)
        std::printf(" %.1f", gap);
    const double worstGap = *std::max_element(gaps.begin(), gaps.end());
    std::printf("\n    floor %.0f ms (read interval %.0f + silent read %.0f); worst %.1f ms = %.3f x floor:"
                " goal (%.2f x) %s\n",
                floorMs, kReadIntervalMs, kQueryReadTotalMs, worstGap, worstGap / floorMs, kFloorGoal,
                worstGap <= kFloorGoal * floorMs ? "met" : "MISSED");
    return 0;
}
