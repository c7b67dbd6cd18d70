// Program > of the main window: disconnects a connected window, then shows the programming window
// with Connect disabled until it is hidden again.

#include "app/Subsystems.h"

#include "../FirmwareFiles.h"
#include "SimulatedUnit.h"
#include "WindowInProfile.h"
#include "firmware/widgets/TProgramForm.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;

// Fixture: a profile naming the simulated unit, a saved three-record firmware file, and a main
// window whose Program menu shows the programming window.
class ProgramMenu : public testsupport::WindowInProfile {
protected:
    void SetUp() override
    {
        WriteProfile(unit.devicePath());
        // The path is saved before the window is made, so the programming window starts with these
        // three records loaded.
        ASSERT_TRUE(settings::SaveFilePath(QString::fromStdString(
            files.Write("unit.m00", "S00600004844521B\r\nS107003000144ED492\r\nS9030000FC\r\n"))));
        MakeWindow();
        programWindow = new TProgramForm(window.get());
        app::AttachProgramMenu(*window, *programWindow);
    }

    // Finds the menu action and the main window's button by their object names.
    QAction* Program1() const { return window->findChild<QAction*>("Program1"); }
    QPushButton* ConnectButton() const { return window->findChild<QPushButton*>("Connect"); }

    sim::SimulatedUnit unit;
    test::FileFolder files;
    TProgramForm* programWindow = nullptr;
};

TEST_F(ProgramMenu, IsCtrlP)
{
    EXPECT_EQ(Program1()->shortcut(), QKeySequence("Ctrl+P"));
}

TEST_F(ProgramMenu, DisconnectsFirstAndKeepsConnectDisabledWhileTheWindowIsShown)
{
    // Connect first, so the Program menu has a live connection to close.
    QTest::mouseClick(ConnectButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->Busy(); }, 10000));
    ASSERT_TRUE(window->Connected());
    // The log is cleared so the wait below sees only what the disconnect sends.
    unit.clearReceived();

    Program1()->trigger();
    EXPECT_FALSE(window->Connected());
    EXPECT_TRUE(unit.waitForReceived("Start\n", 2s));
    EXPECT_EQ(window->StatusText(), "Disconnected");
    EXPECT_TRUE(programWindow->isVisible());
    EXPECT_FALSE(ConnectButton()->isEnabled());

    // The main window's port is closed: the download can open it.
    unit.startLoader({});
    // The download can open the port only because triggering the menu made the main window close
    // it.
    QTest::mouseClick(programWindow->findChild<QPushButton*>("program"), Qt::LeftButton);
    auto* status = programWindow->findChild<QLabel*>("status");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Success"; }, 5000)) << status->text().toStdString();
    EXPECT_EQ(unit.loadedRecords().size(), 3u);
    // Connect stays disabled after a successful download for as long as the programming window is
    // shown.
    EXPECT_FALSE(ConnectButton()->isEnabled());

    // Hiding the window enables Connect again but does not reconnect.
    programWindow->close();
    EXPECT_TRUE(ConnectButton()->isEnabled());
    EXPECT_FALSE(window->Connected());
}

TEST_F(ProgramMenu, ShowsTheWindowWhenNotConnected)
{
    // Without a connection there is nothing to close, so the unit receives no bytes at all.
    Program1()->trigger();
    EXPECT_TRUE(programWindow->isVisible());
    EXPECT_FALSE(ConnectButton()->isEnabled());
    EXPECT_EQ(unit.received(), "");
}

}  // namespace
}  // namespace qz5::firmware
