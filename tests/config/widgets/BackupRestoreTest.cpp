// Saving the unit's configuration to a file and loading it back into the unit, against the
// simulated unit on a real pseudo-terminal.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ConnectedWindow.h"
#include "config/widgets/BackupMenu.h"

namespace qz5::config {
namespace {

using namespace std::chrono_literals;

class BackupRestore : public testsupport::ConnectedWindow {
protected:
    BackupRestore() : ConnectedWindow(QuietUnit()), menu(new BackupMenu(*window, *controller)) {}

    void SetUp() override
    {
        SpeedUpPauses();
        ASSERT_TRUE(ConnectNow());
        QTest::qWait(50);  // the report reaches the menu through the window's event queue
    }

    QString BackupPath() const { return profile.path() + "/unit.qz5cfg"; }

    void EnterIn(const char* box, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(box));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QDialog* Review() { return window->findChild<QDialog*>(QStringLiteral("RestoreReview")); }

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

    BackupMenu* menu;
};

TEST_F(BackupRestore, ARoundTripSendsExactlyTheSettingsThatDifferAndChecksThatTheyTook)
{
    menu->SaveTo(BackupPath());
    ASSERT_TRUE(QFile::exists(BackupPath()));

    Click("KPH");
    EnterIn("MaxSpeed", QStringLiteral("55"));
    ASSERT_TRUE(unit.waitForReceived("Maximum Speed: 55.0\n", 2s));
    Click("RegetInfo");
    ASSERT_TRUE(WaitForTransaction());
    QTest::qWait(50);
    unit.clearReceived();

    menu->LoadFrom(BackupPath());
    QDialog* review = Review();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(Rows(review).join(" / ").toStdString(), "Maximum Speed | 55.0 | 200.0 / Speed Format | KPH | MPH");
    EXPECT_EQ(unit.received(), "") << "nothing is sent before the user confirms";

    review->accept();
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_EQ(unit.received(), "Maximum Speed: 200.0\nSpeed Format: MPH\nStop\nStop\nGet Configuration?\nGet ID?\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return OutputLines().contains("Every restored setting took"); }, 2000))
        << window->Output().Text().toStdString();
    EXPECT_TRUE(window->findChild<QRadioButton*>("MPH")->isChecked());
}

TEST_F(BackupRestore, ASettingTheUnitRefusesIsReported)
{
    menu->SaveTo(BackupPath());
    Click("KPH");
    Click("RegetInfo");
    ASSERT_TRUE(WaitForTransaction());
    QTest::qWait(50);
    sim::Faults refusing;
    refusing.rejectAll = true;
    unit.setFaults(refusing);

    menu->LoadFrom(BackupPath());
    ASSERT_NE(Review(), nullptr);
    Review()->accept();
    ASSERT_TRUE(WaitForTransaction());

    ASSERT_TRUE(QTest::qWaitFor([&] { return OutputLines().contains("Did not take: Speed Format: sent MPH, the unit has KPH"); }, 2000))
        << window->Output().Text().toStdString();
    EXPECT_TRUE(BoxTexts().join("\n").contains("Some settings did not take")) << BoxTexts().join("\n").toStdString();
}

TEST_F(BackupRestore, ADamagedFileIsRefusedAndNothingIsSent)
{
    menu->SaveTo(BackupPath());
    QFile file(BackupPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray content = file.readAll();
    content.replace("Speed Format: MPH", "Speed Format: KPH");
    ASSERT_TRUE(file.seek(0));
    file.write(content);
    file.close();
    unit.clearReceived();

    menu->LoadFrom(BackupPath());

    EXPECT_EQ(Review(), nullptr);
    EXPECT_TRUE(BoxTexts().join("\n").contains("damaged")) << BoxTexts().join("\n").toStdString();
    QTest::qWait(100);
    EXPECT_EQ(unit.received(), "");
}

TEST_F(BackupRestore, AFileOfTheSameSettingsAsksNothingAndSendsNothing)
{
    menu->SaveTo(BackupPath());
    unit.clearReceived();

    menu->LoadFrom(BackupPath());

    EXPECT_EQ(Review(), nullptr);
    EXPECT_TRUE(OutputLines().last().startsWith("The unit already has every setting of")) << OutputLines().last().toStdString();
    QTest::qWait(100);
    EXPECT_EQ(unit.received(), "");
}

}  // namespace
}  // namespace qz5::config
