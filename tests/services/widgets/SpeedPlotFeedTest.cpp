// The speed plot fed by a streaming simulated unit on a real pseudo-terminal.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../../settings/SettingsProfile.h"
#include "SimulatedUnit.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"
#include "services/SpeedHistory.h"
#include "services/widgets/SpeedPlotWindow.h"

namespace qz5::services {
namespace {

constexpr int kWaitMs = 10000;

TEST(SpeedPlotFeed, ShowsTheLatestSpeedTheUnitStreamsInTheChosenUnit)
{
    sim::SimulatedUnit unit;
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
    settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                   "baud=115200\n[ports]\nCOM1=" +
                                       QByteArray::fromStdString(unit.devicePath()) + "\n");
    TForm1 window;
    link::LinkController controller(window);
    SpeedPlotWindow* plot = AttachSpeedPlot(window, controller);
    window.findChild<QAction*>(QStringLiteral("SpeedPlot1"))->trigger();
    ASSERT_TRUE(plot->isVisible());

    // A quick connect leaves the unit streaming.
    window.findChild<QCheckBox*>(QStringLiteral("QuickCon"))->setChecked(true);
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Connected() && !controller.Busy(); }, kWaitMs));
    window.findChild<QRadioButton*>(QStringLiteral("KPH"))->setChecked(true);

    auto* latest = plot->findChild<QLabel*>(QStringLiteral("LatestSpeed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return latest->text().endsWith(QStringLiteral(" KPH")); }, kWaitMs));
    // The value shown is the first number of a line the Output pane shows.
    const QString speed = latest->text().section(QLatin1Char(' '), 0, 0);
    bool found = false;
    for (const QString& line : window.Output().Text().split(QLatin1Char('\n'))) {
        const auto number = FirstNumber(line.toStdString());
        found = found || (number && QString::number(*number, 'f', 1) == speed);
    }
    EXPECT_TRUE(found) << speed.toStdString();
    controller.ConnectClick();  // disconnect
}

}  // namespace
}  // namespace qz5::services
