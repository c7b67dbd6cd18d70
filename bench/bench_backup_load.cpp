// Load Configuration in the window: a 1.5 GB file (refused as too large) and a real backup (read,
// then the unit's settings read at 115200 baud before the review). Prints the window thread's
// longest stall (a 1 ms timer's largest gap) and how long each load took.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <functional>

#include "SimulatedUnit.h"
#include "WindowBench.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "config/widgets/BackupMenu.h"
#include "link/widgets/LinkController.h"

namespace {

using namespace qz5;

constexpr double kStallGoalMs = 50;
// 1536 × 1024 × 1024 = 1,610,612,736 bytes, beyond the range of a 32-bit int, so the long long
// literal keeps the product in 64 bits.
constexpr qint64 kHugeBytes = 1536LL * 1024 * 1024;

// The stall meter and the clock start before `load` runs, so both figures cover the load call
// itself as well as the transaction it may start. It returns false, printing nothing, only when
// WaitForTransaction gives up after its default 20000 ms.
bool Measure(const char* what, link::LinkController& controller, const std::function<void()>& load)
{
    bench::TimerGapMeter meter;
    QElapsedTimer clock;
    meter.Start();
    clock.start();
    load();
    if (!bench::WaitForTransaction(controller))
        return false;
    const double stall = meter.StopMs();
    std::printf("  %s: took %.0f ms; the window's longest stall %.1f ms: goal (%.0f ms) %s\n", what,
                double(clock.nsecsElapsed()) / 1e6, stall, kStallGoalMs, stall <= kStallGoalMs ? "met" : "MISSED");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Its constructor sets QT_QPA_PLATFORM and the XDG folders in the environment, which
    // QApplication and the settings are read from, so it must come first.
    bench::WindowProfile profile;
    QApplication application(argc, argv);
    sim::UnitOptions quiet;
    quiet.outputOn = false;
    sim::SimulatedUnit unit(quiet);
    // This needs the unit's device path, so it follows the unit, and it writes the settings file
    // before the window is made.
    profile.MapCom1(unit.devicePath(), "115200");
    TForm1 window;
    window.show();
    // This owning pointer lives to the end of main, which keeps the `controller` reference valid
    // for both loads.
    const auto ownedController = app::MakeLinkController(window);
    link::LinkController& controller = *ownedController;
    auto* menu = app::AttachBackupMenu(window, controller);
    bench::Serve(300);  // the first paint
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    if (!bench::WaitForTransaction(controller) || !window.Connected()) {
        std::fprintf(stderr, "bench_backup_load: unable to connect\n");
        return 1;
    }

    QTemporaryDir folder;
    const QString saved = folder.path() + "/unit.qz5cfg";
    const QString huge = folder.path() + "/huge.qz5cfg";
    // The unit's current settings are saved here to serve as the real backup for the second load.
    menu->SaveTo(saved);
    QFile hugeFile(huge);
    // resize() extends the empty file without writing data. On file systems that keep sparse
    // files, 1.5 GB of disk is not used.
    if (!hugeFile.open(QIODevice::WriteOnly) || !hugeFile.resize(kHugeBytes)) {  // sparse
        std::fprintf(stderr, "bench_backup_load: cannot make %s\n", qPrintable(huge));
        return 1;
    }
    hugeFile.close();

    std::printf("bench_backup_load: main window on the offscreen platform, simulated unit at 115200 baud\n");
    // || stops at the first load that does not finish, so the backup is loaded only after the huge
    // file's refusal has completed.
    if (!Measure("a 1.5 GB file (refused)", controller, [&] { menu->LoadFrom(huge); }) ||
        !Measure("a backup, then the unit's settings", controller, [&] { menu->LoadFrom(saved); })) {
        std::fprintf(stderr, "bench_backup_load: a load did not finish\n");
        return 1;
    }
    return 0;
}
