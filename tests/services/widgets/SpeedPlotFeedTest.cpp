// The speed plot fed by a streaming simulated unit on a real pseudo-terminal.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "ConnectedWindow.h"
#include "services/SpeedHistory.h"
#include "services/widgets/SpeedPlotWindow.h"

namespace qz5::services {
namespace {

using SpeedPlotFeed = testsupport::ConnectedWindow;

TEST_F(SpeedPlotFeed, ShowsTheLatestSpeedTheUnitStreamsInTheChosenUnit)
{
    SpeedPlotWindow* plot = AttachSpeedPlot(*window, *controller);
    window->findChild<QAction*>(QStringLiteral("SpeedPlot1"))->trigger();
    ASSERT_TRUE(plot->isVisible());

    // A quick connect leaves the unit streaming.
    window->findChild<QCheckBox*>(QStringLiteral("QuickCon"))->setChecked(true);
    ASSERT_TRUE(ConnectNow());
    window->findChild<QRadioButton*>(QStringLiteral("KPH"))->setChecked(true);

    auto* latest = plot->findChild<QLabel*>(QStringLiteral("LatestSpeed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return latest->text().endsWith(QStringLiteral(" KPH")); }, kTransactionMs));
    // The value shown is the first number of a line the Output pane shows.
    const QString speed = latest->text().section(QLatin1Char(' '), 0, 0);
    bool found = false;
    for (const QString& line : OutputLines()) {
        const auto number = FirstNumber(line.toStdString());
        found = found || (number && QString::number(*number, 'f', 1) == speed);
    }
    EXPECT_TRUE(found) << speed.toStdString();
}

}  // namespace
}  // namespace qz5::services
