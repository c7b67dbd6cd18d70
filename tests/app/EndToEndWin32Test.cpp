// The Windows program's windows against the simulated unit, run under Wine with COM1 mapped to the
// unit's pseudo-terminal (scripts/windows/test-under-wine.sh starts the unit and maps the port).
// Without QZ5_E2E_FIRMWARE (the S-record file to download) there is no unit and the test is skipped.

#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "firmware/widgets/TProgramForm.h"
#include "link/widgets/LinkController.h"
#include "services/widgets/DeviceServices.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qz5::app {
namespace {

// Upper bound in milliseconds for one link transaction; the firmware download below is given
// 120000 ms instead.
constexpr int kTransactionMs = 20000;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        firmware_ = qEnvironmentVariable("QZ5_E2E_FIRMWARE");
        if (firmware_.isEmpty())
            GTEST_SKIP() << "no simulated unit on COM1 (QZ5_E2E_FIRMWARE is not set)";
        // The firmware path is saved first as "spath", and the last check reads it back unchanged.
        ASSERT_TRUE(settings::SaveFilePath(firmware_));
        window = std::make_unique<TForm1>();
        controller = app::MakeLinkController(*window);
        services = app::MakeDeviceServices(*window, *controller);
        programWindow = new firmware::TProgramForm(window.get());
        AttachProgramMenu(*window, *programWindow);
    }
    void TearDown() override
    {
        // Services and the controller are made from the window, so they go first; programWindow
        // has the window as its parent and is deleted with it.
        services.reset();
        controller.reset();
        window.reset();
    }

    template <typename Widget = QWidget>
    Widget* Control(const char* name) const
    {
        auto* widget = window->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    bool WaitForTransaction() const
    {
        // Processes events while it polls, and gives false when the controller is still busy after
        // kTransactionMs.
        return QTest::qWaitFor([&] { return !controller->Busy(); }, kTransactionMs);
    }

    QString firmware_;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<link::LinkController> controller;
    std::unique_ptr<services::DeviceServices> services;
    firmware::TProgramForm* programWindow = nullptr;
};

TEST_F(EndToEnd, ConnectsChangesASettingReadsTheClockAndDownloadsFirmware)
{
    auto* port = Control<QComboBox>("Port");
    // Starting at index 1, the Up key selects index 0 by a key press, as a user would. COM1 is
    // expected there, which is why "Port" is read back as 0 at the end.
    port->setCurrentIndex(1);
    QTest::keyClick(port, Qt::Key_Up);  // the user chooses COM1, which is kept in the registry
    ASSERT_EQ(port->currentText(), QStringLiteral("COM1"));
    Control<QLineEdit>("Baud")->setText(QStringLiteral("115200"));
    Control<QPushButton>("Connect")->click();
    ASSERT_TRUE(WaitForTransaction());
    ASSERT_TRUE(window->Connected()) << window->Output().Text().toStdString();
    EXPECT_EQ(Control<QLineEdit>("MaxSpeed")->text(), QStringLiteral("200.0")) << "the configuration was read";

    auto* maxSpeed = Control<QLineEdit>("MaxSpeed");
    maxSpeed->setText(QStringLiteral("55"));
    // Return sends the new speed. The field is then emptied, so only the following read can fill
    // it again, and "55.0" shows that the unit kept the value.
    QTest::keyClick(maxSpeed, Qt::Key_Return);
    maxSpeed->setText(QString());
    Control<QPushButton>("RegetInfo")->click();
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_EQ(maxSpeed->text(), QStringLiteral("55.0")) << "the unit took the new maximum speed";

    Control<QLineEdit>("Date_Year")->clear();
    Control<QPushButton>("GetDate")->click();
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_FALSE(Control<QLineEdit>("Date_Year")->text().isEmpty()) << "the clock was read";

    window->findChild<QAction*>(QStringLiteral("Program1"))->trigger();
    ASSERT_FALSE(window->Connected());
    programWindow->findChild<QPushButton*>(QStringLiteral("program"))->click();
    auto* status = programWindow->findChild<QLabel*>(QStringLiteral("status"));
    // A download is given two minutes, far more than one transaction's limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == QLatin1String("Success"); }, 120000))
        << status->text().toStdString();
    programWindow->close();

    // New stores read what the program left in the registry: the port as the integer index 0, and
    // spath as the path saved in SetUp.
    EXPECT_EQ(settings::SettingsStore().ReadInt(QStringLiteral("Port")), 0);
    EXPECT_EQ(settings::SettingsStore().ReadString(QStringLiteral("spath")), firmware_);
}

}  // namespace
}  // namespace qz5::app
