// File > Save Session Log... writes what crossed the line in this session into a text file.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../../settings/SettingsProfile.h"
#include "FullDisk.h"
#include "../StreamingUnit.h"
#include "SimulatedUnit.h"
#include "WindowInProfile.h"
#include "app/Subsystems.h"
#include "link/widgets/SessionLogMenu.h"

namespace qz5::test {
namespace {

// Writes a profile that names the simulated unit's device and builds the window. It attaches the
// session-log menu to the window and the controller's link, and ticks quick connect so that
// Connect takes the line as it is.
class SessionLogSave : public testsupport::WindowInProfile {
protected:
    void SetUp() override
    {
        WriteProfile(unit.devicePath());
        MakeWindow();
        // Tests call SaveTo and StartLoggingTo on this menu directly with a path, and they find
        // its entry and its error box among the window's children.
        menu = app::AttachSessionLogMenu(*window, controller->link());
        window->findChild<QCheckBox*>("QuickCon")->setChecked(true);
    }

    // The unit streams speed lines without a pause, so lines containing MPH keep arriving for as
    // long as the link is up.
    sim::SimulatedUnit unit{StreamingWithoutPause()};
    link::SessionLogMenu* menu = nullptr;
};

TEST_F(SessionLogSave, WritesEveryLineShownAndMoreWithTimeAndDirection)
{
    window->findChild<QPushButton*>("Connect")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Connected() && !controller->Busy(); }, 5000));
    // Waits until the pane holds at least 29 lines, so that several speed lines exist to look for
    // in the log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().split('\n').size() >= 29; }, 10000));
    window->findChild<QPushButton*>("Connect")->click();  // "Start\n" goes out, and the link closes
    // Only the speed lines are taken as the reference, and each of them must appear in the log as
    // a received record.
    const QStringList shown = window->Output().Text().split('\n').filter("MPH");

    const QString path = profile.path() + "/session.log";
    ASSERT_TRUE(menu->SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(file.readAll());
    // Each log record ends with its direction and the line text, followed by a newline. The
    // leading space separates the direction from the time in front of it.
    for (const QString& line : shown)
        EXPECT_TRUE(log.contains(" RX " + line + "\n")) << line.toStdString();
    // The last line sent is Start; a speed line the unit wrote before the port closed may follow it.
    const qsizetype start = log.lastIndexOf(" TX Start\n");
    ASSERT_GE(start, 0) << log.right(200).toStdString();
    // The search starts at start + 1 to skip the leading space of the Start record itself. Any
    // later " TX " would mean that something was sent after Start.
    EXPECT_FALSE(log.mid(start + 1).contains(" TX ")) << log.right(200).toStdString();
    // The log holds more lines than the shown speed lines, for example the TX Start record that
    // the MPH filter dropped.
    EXPECT_GT(log.count('\n'), shown.size());
}

TEST_F(SessionLogSave, AFileThatCannotBeWrittenIsReportedAndNothingIsLeftBehind)
{
    // The parent folder does not exist, so the file cannot be created at all.
    const QString path = profile.path() + "/no-such-folder/session.log";
    EXPECT_FALSE(menu->SaveTo(path));
    const auto* box = window->findChild<QMessageBox*>("ErrorBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith("Unable to save the session log to " + path)) << box->text().toStdString();
    // A failed save must leave no partial file behind at the path.
    EXPECT_FALSE(QFile::exists(path));
}

// Reads the whole file as Latin-1. If the file cannot be opened, it returns an empty string, so
// polling before the first write sees no lines yet.
QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// File > Log Session To File...: each line is in the file while the session goes on, until the
// user stops it with the same entry.
TEST_F(SessionLogSave, LoggingToAFileWritesTheLinesAsTheyComeUntilStopped)
{
    auto* entry = window->findChild<QAction*>("LogSessionToFile1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Log Session &To File...");
    const QString path = profile.path() + "/traffic.log";
    ASSERT_TRUE(menu->StartLoggingTo(path));
    EXPECT_EQ(entry->text(), "S&top Logging Session");

    window->findChild<QPushButton*>("Connect")->click();
    // Polls the file itself while the link is still up, so each line must reach the file as it
    // comes and not only when logging stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FileText(path).count(" MPH\n") >= 3; }, 10000)) << "while connected";
    // Triggering the same entry stops the logging and brings back the text that starts it.
    entry->trigger();
    EXPECT_EQ(entry->text(), "Log Session &To File...");
    const QString logged = FileText(path);
    // The pane is cleared and a fresh speed line is awaited, which proves the link still streams.
    // The file must still equal the copy taken when logging stopped.
    window->Output().Clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().contains("MPH"); }, 10000));
    EXPECT_EQ(FileText(path), logged) << "nothing more once stopped";
    // A second click on Connect disconnects before teardown.
    window->findChild<QPushButton*>("Connect")->click();
}

// A full disk stops the logging and says so, whole, in a message box.
TEST_F(SessionLogSave, AFullDiskStopsTheLoggingAndSaysWhy)
{
    // Opening /dev/full succeeds, but every write to it fails with "No space left on device".
    // Logging therefore starts, and the first line written after connecting ends it.
    ASSERT_TRUE(menu->StartLoggingTo("/dev/full"));
    window->findChild<QPushButton*>("Connect")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->Logging(); }, 10000));
    const auto* box = window->findChild<QMessageBox*>("ErrorBox");
    ASSERT_NE(box, nullptr);
    // The whole message is checked: the path, then the system's error text, ending with a period.
    EXPECT_EQ(box->text(), "Logging the session to /dev/full stopped: No space left on device.");
    EXPECT_EQ(window->findChild<QAction*>("LogSessionToFile1")->text(), "Log Session &To File...");
    window->findChild<QPushButton*>("Connect")->click();
}

TEST_F(SessionLogSave, OnAFullDiskTheOldFileStaysAndTheMessageSaysTheDiskIsFull)
{
    testsupport::FullDisk disk;
    QZ5_MOUNT_OR_SKIP(disk, 16);
    window->findChild<QPushButton*>("Connect")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Connected() && !controller->Busy(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().split('\n').size() >= 29; }, 10000));
    const QString path = QString::fromStdString(disk.Folder()) + "/session.log";
    const QByteArray old = "an older log\n";
    // An older log is written by hand before the disk is filled. The failed save must leave it
    // unchanged, byte for byte.
    settings::testing::WriteByHand(path, old);
    disk.Fill();

    EXPECT_FALSE(menu->SaveTo(path));

    const auto* box = window->findChild<QMessageBox*>("ErrorBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().endsWith(": No space left on device")) << box->text().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

}  // namespace
}  // namespace qz5::test
