// A download of 20,000 records through the programming window to qz5sim in its loader, answering
// at once on a pseudo-terminal: records per second, the program's own CPU time per record (the
// unit runs in a process of its own), and the window thread's longest stall meanwhile.
// Goals: under 0.2 ms of the program's own time per record; no window stall over 50 ms.

#include "WindowBench.h"
#include "firmware/widgets/TProgramForm.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRecords = 20000;
constexpr double kGoalMsPerRecord = 0.2;
constexpr double kGoalStallMs = 50;

// Each record is an S1 line: count 0x13 (2 address bytes, 16 data bytes, 1 more), then the address
// (i*16) & 0xFFFF, which wraps every 4096 records, then i as 32 hex digits, then 00. For i = 1
// that is "S1130010" followed by 31 zeros, then "1", then "00\r\n": 44 characters, within the
// 64-byte buffer.
std::string WriteFirmware(const std::string& folder)
{
    const std::string path = folder + "/bench.m00";
    std::ofstream out(path, std::ios::binary);
    char line[64];
    for (int i = 0; i < kRecords; ++i) {
        std::snprintf(line, sizeof line, "S113%04X%032X00\r\n", (i * 16) & 0xFFFF, i);
        out << line;
    }
    return path;
}

// Only this process's user and system time is counted, so the simulator running in its QProcess
// adds nothing to the per-record figure.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    qz5::bench::WindowProfile profile;
    QApplication application(argc, argv);

    // The simulator prints its device path on its first line. The loop waits until a whole line is
    // in, or until 5 s pass with no output.
    QProcess unit;
    unit.start(QStringLiteral(QZ5SIM_PROGRAM), {"--loader"});
    while (!unit.canReadLine() && unit.waitForReadyRead(5000)) {
    }
    const std::string device = unit.readLine().trimmed().toStdString();
    if (device.empty()) {
        std::fprintf(stderr, "bench_download: %s printed no device\n", QZ5SIM_PROGRAM);
        return 1;
    }
    // COM1 is mapped to the simulator's device, with 9600 as the starting rate.
    profile.MapCom1(device, "9600");
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string firmware = WriteFirmware(folder);
    // The generated file's path is stored in the settings before the form is made.
    qz5::settings::SaveFilePath(QString::fromStdString(firmware));

    // The port box handed to the form holds only COM1, the name just mapped in the profile.
    QComboBox port;
    port.addItem(QStringLiteral("COM1"));
    qz5::firmware::TProgramForm form;
    form.AttachMainWindow(&port, nullptr);
    form.show();
    auto* status = form.findChild<QLabel*>(QStringLiteral("status"));
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));

    QElapsedTimer wall;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    qint64 dataStart = -1;
    double cpuAtDataStart = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    // Each 1 ms tick records the largest gap between ticks. The first tick that sees the bar at 1
    // or more marks the start of the data phase, which keeps handshaking and erasing out of the
    // per-record figures. Any status other than the four in-progress texts, such as "Success" or a
    // failure, ends the loop.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = wall.nsecsElapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
        if (dataStart < 0 && bar->value() >= 1) {
            dataStart = now;
            cpuAtDataStart = CpuSeconds();
        }
        const QString text = status->text();
        if (text != "Handshaking (turn on unit now)" && text != "Downloading" && text != "Erasing" &&
            text != "File Loaded")
            loop.quit();
    });
    wall.start();
    ticker.start(1);
    form.findChild<QPushButton*>(QStringLiteral("program"))->click();
    loop.exec();
    // If the bar never reached 1, dataStart is still -1 and cpuAtDataStart 0, so both figures then
    // cover the whole run.
    const double dataSeconds = double(wall.nsecsElapsed() - dataStart) / 1e9;
    const double cpuSeconds = CpuSeconds() - cpuAtDataStart;
    ticker.stop();
    unit.terminate();
    unit.waitForFinished(5000);
    std::filesystem::remove(firmware);

    std::printf("status: %s, bar %d of %d\n", status->text().toStdString().c_str(), bar->value(), bar->maximum());
    std::printf("records: %d in %.2f s, %.0f records/s, %.3f ms per record on the wire\n", kRecords, dataSeconds,
                kRecords / dataSeconds, dataSeconds * 1e3 / kRecords);
    std::printf("program's own time: %.3f ms CPU per record (goal < %.1f)\n", cpuSeconds * 1e3 / kRecords,
                kGoalMsPerRecord);
    std::printf("longest window stall: %.1f ms (goal < %.0f)\n", double(longestStall) / 1e6, kGoalStallMs);
    // Only the final status sets the exit code; the time and stall goals are printed but not
    // enforced.
    return status->text() == "Success" ? 0 : 1;
}
