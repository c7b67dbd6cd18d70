// Save Configuration writes its file whole or not at all.
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "../../settings/SettingsProfile.h"
#include "ConnectedWindow.h"
#include "FullDisk.h"
#include "app/Subsystems.h"
#include "config/widgets/BackupMenu.h"

namespace qz5::config {
namespace {

// Connects a window to a quiet simulated unit. The WindowMade hook attaches the backup menu, so
// each test can call SaveTo directly.
class BackupSave : public testsupport::ConnectedWindow {
protected:
    BackupSave() : ConnectedWindow(testsupport::QuietUnit()) {}

    // The hook runs once window and controller exist; until then menu stays null.
    void WindowMade() override { menu = app::AttachBackupMenu(*window, *controller); }

    BackupMenu* menu = nullptr;
};

TEST_F(BackupSave, OnAFullDiskTheOlderBackupStaysWholeAndTheMessageSaysTheDiskIsFull)
{
    testsupport::FullDisk disk;
    // If the full disk cannot be mounted, the test is skipped rather than failed.
    QZ5_MOUNT_OR_SKIP(disk, 16);
    const QString path = QString::fromStdString(disk.Folder()) + "/unit.qz5cfg";
    const QByteArray older(6000, 'o');
    // The older backup is written before the disk is filled, so a save that ran out of space could
    // damage these 6000 bytes.
    settings::testing::WriteByHand(path, older);
    disk.Fill();

    menu->SaveTo(path);

    const auto* box = window->findChild<QMessageBox*>("ErrorBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "The configuration could not be saved to " + path + ": No space left on device");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the whole content shows the failed save neither truncated nor partly overwrote the
    // file.
    EXPECT_EQ(file.readAll(), older);
}

}  // namespace
}  // namespace qz5::config
