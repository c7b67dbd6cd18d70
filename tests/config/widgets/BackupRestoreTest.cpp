// Saving the unit's configuration to a file and loading it back into the unit, against the
// simulated unit on a real pseudo-terminal.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ConnectedWindow.h"
#include "app/Subsystems.h"
#include "config/widgets/BackupMenu.h"

namespace qz5::config {
namespace {

using namespace std::chrono_literals;

class BackupRestore : public testsupport::ConnectedWindow {
protected:
    BackupRestore() : ConnectedWindow(testsupport::QuietUnit(), test::Pauses::Recorded) {}

    // Called once the window exists; menu stays null until then.
    void WindowMade() override { menu = app::AttachBackupMenu(*window, *controller); }

    void SetUp() override
    {
        ConnectedWindow::SetUp();
        ASSERT_TRUE(ConnectNow());  // the report reaches the menu before the transaction ends
    }

    // Loads a file as the menu entry does after its dialog, and waits for what comes of it.
    bool Load(const QString& path)
    {
        menu->LoadFrom(path);
        // Returns whether the transaction ended in time; a review dialog or message box is then
        // left in the window for the test to find.
        return WaitForTransaction();
    }

    // The one path each test saves to and loads from.
    QString BackupPath() const { return profile.path() + "/unit.qz5cfg"; }

    // Selecting all first makes the typed text replace the box's old text; Return is what makes an
    // Enter-to-send box send.
    void EnterIn(const char* box, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(box));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Null unless the restore review dialog exists, which tells whether the user would be asked to
    // confirm.
    QDialog* Review() { return window->findChild<QDialog*>(QStringLiteral("RestoreReview")); }

    // One row per differing setting: its key, the value the unit has now and the value from the
    // file, joined by " | ".
    static QStringList Rows(QDialog* review)
    {
        QStringList rows;
        auto* list = review->findChild<QTreeWidget*>(QStringLiteral("RestoreChanges"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.append(item->text(0) + " | " + item->text(1) + " | " + item->text(2));
        }
        return rows;
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (QMessageBox* box : window->findChildren<QMessageBox*>())
            texts.append(box->text());
        return texts;
    }

    BackupMenu* menu = nullptr;
};

// The settings changed in the window since the last query are compared as the unit has them now.
TEST_F(BackupRestore, ARoundTripSendsExactlyTheSettingsThatDifferFromTheUnitNowAndChecksThatTheyTook)
{
    menu->SaveTo(BackupPath());
    ASSERT_TRUE(QFile::exists(BackupPath()));

    Click("KPH");
    Click("Report_Approach");
    Click("Select_Strong");
    EnterIn("MaxSpeed", QStringLiteral("55"));
    EnterIn("MinSpeed", QStringLiteral("10"));
    // Waiting for the last of the five changes makes sure all of them reached the unit before the
    // file is loaded.
    ASSERT_TRUE(unit.waitForReceived("Minimum Speed: 10.0\n", 2s));
    unit.clearReceived();

    ASSERT_TRUE(Load(BackupPath()));
    QDialog* review = Review();
    ASSERT_NE(review, nullptr) << OutputLines().join("\n").toStdString();
    // Rows follow the file's order, not the order the settings were changed in.
    EXPECT_EQ(Rows(review).join(" / ").toStdString(),
              "Maximum Speed | 55.0 | 200.0 / Minimum Speed | 10.0 | 5.0 / Target Select | Strong | Fast / "
              "Target Report | Approach | All / Speed Format | KPH | MPH");
    EXPECT_EQ(unit.received(), "Get Configuration?\nGet ID?\n") << "only read before the user confirms";
    unit.clearReceived();

    review->accept();
    ASSERT_TRUE(WaitForTransaction());
    // The five saved values go out in the order of the rows, followed by a fresh reading of the
    // unit to check that each one took.
    EXPECT_EQ(unit.received(), "Maximum Speed: 200.0\nMinimum Speed: 5.0\nTarget Select: Fast\nTarget Report: All\n"
                               "Speed Format: MPH\nStop\nStop\nGet Configuration?\nGet ID?\n");
    EXPECT_TRUE(OutputLines().contains("Every restored setting took")) << window->Output().Text().toStdString();
    // The window follows the re-read, so the saved MPH button is shown checked again.
    EXPECT_TRUE(window->findChild<QRadioButton*>("MPH")->isChecked());
}

TEST_F(BackupRestore, ASettingTheUnitRefusesIsReported)
{
    menu->SaveTo(BackupPath());
    Click("KPH");
    ASSERT_TRUE(Load(BackupPath()));
    ASSERT_NE(Review(), nullptr);
    // The faults are set after the review opens, so they affect only the sends and the check that
    // follow its acceptance.
    sim::Faults refusing;
    refusing.rejectAll = true;
    unit.setFaults(refusing);

    Review()->accept();
    ASSERT_TRUE(WaitForTransaction());

    // The output names the setting, the value sent and the value the unit kept.
    EXPECT_TRUE(OutputLines().contains("Did not take: Speed Format: sent MPH, the unit has KPH"))
        << window->Output().Text().toStdString();
    EXPECT_TRUE(BoxTexts().join("\n").contains("Some settings did not take")) << BoxTexts().join("\n").toStdString();
}

TEST_F(BackupRestore, ADamagedFileIsRefusedAndNothingIsSent)
{
    menu->SaveTo(BackupPath());
    QFile file(BackupPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray content = file.readAll();
    // KPH has the length of MPH, so the file keeps its size and the check sum refuses it; writing
    // from offset 0 overwrites the file in place.
    content.replace("Speed Format: MPH", "Speed Format: KPH");
    ASSERT_TRUE(file.seek(0));
    file.write(content);
    file.close();
    unit.clearReceived();

    ASSERT_TRUE(Load(BackupPath()));

    EXPECT_EQ(Review(), nullptr);
    EXPECT_TRUE(BoxTexts().join("\n").contains("damaged")) << BoxTexts().join("\n").toStdString();
    // Nothing at all goes to the unit, not even the reading of its configuration.
    EXPECT_EQ(unit.received(), "");
}

TEST_F(BackupRestore, AFileOfTheSameSettingsAsksNothingAndSendsNothing)
{
    menu->SaveTo(BackupPath());
    unit.clearReceived();

    ASSERT_TRUE(Load(BackupPath()));

    EXPECT_EQ(Review(), nullptr);
    EXPECT_TRUE(OutputLines().last().startsWith("The unit already has every setting of")) << OutputLines().last().toStdString();
    // The unit is read, and with no differences no review opens.
    EXPECT_EQ(unit.received(), "Get Configuration?\nGet ID?\n");
}

// A unit that does not answer the reading has not "every setting of the file".
TEST_F(BackupRestore, AUnitThatDoesNotAnswerIsNotTakenForOneThatHasEverySetting)
{
    menu->SaveTo(BackupPath());
    sim::Faults silent;
    silent.silent = true;
    unit.setFaults(silent);

    ASSERT_TRUE(Load(BackupPath()));

    EXPECT_EQ(Review(), nullptr);
    EXPECT_TRUE(BoxTexts().join("\n").contains("The unit did not answer")) << BoxTexts().join("\n").toStdString();
    // A silent unit gives an error box instead of the message that it already has every setting.
    EXPECT_FALSE(OutputLines().last().startsWith("The unit already has every setting of"));
}

// The file is looked at on the transaction worker, and one too large for a backup is not read.
TEST_F(BackupRestore, AHugeFileIsRefusedWithoutBeingReadOnTheWindowThread)
{
    QFile huge(profile.path() + "/huge.qz5cfg");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 64 * 1024 * 1024 = 67108864 bytes, enough to be refused by size before any reading.
    ASSERT_TRUE(huge.resize(64 * 1024 * 1024));  // sparse
    huge.close();
    unit.clearReceived();

    menu->LoadFrom(huge.fileName());
    // Still busy right after LoadFrom returns, so the size check runs on the transaction worker.
    EXPECT_TRUE(controller->Busy()) << "LoadFrom has returned before the file was looked at";
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_TRUE(BoxTexts().join("\n").contains("too large to be a configuration backup"))
        << BoxTexts().join("\n").toStdString();
    EXPECT_EQ(Review(), nullptr);
    EXPECT_EQ(unit.received(), "");
}

// A name typed without an extension gets the backups' own, so that the Load dialog lists it.
TEST_F(BackupRestore, SavingUnderANameWithoutExtensionAddsIt)
{
    const QString typed = profile.path() + "/noext";
    // With a zero delay this runs from the modal file dialog's event loop, once the action below
    // has opened it; it picks the typed name and accepts the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(typed);
        static_cast<QDialog*>(dialog)->accept();  // as its Save button does
    });
    window->findChild<QAction*>(QStringLiteral("SaveConfiguration1"))->trigger();

    // The saved file must appear under the typed name plus .qz5cfg within the transaction time,
    // and nothing under the bare name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(typed + ".qz5cfg"); }, kTransactionMs))
        << OutputLines().join("\n").toStdString();
    EXPECT_FALSE(QFile::exists(typed));
}

}  // namespace
}  // namespace qz5::config
