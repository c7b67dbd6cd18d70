// The speed plot fed by a streaming simulated unit on a real pseudo-terminal.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "ConnectedWindow.h"
#include "services/SpeedReading.h"
#include "app/Subsystems.h"
#include "services/widgets/SpeedPlotWindow.h"

namespace qz5::services {
namespace {

// Runs the speed plot against the streaming simulated unit. OpenPlotOnStreamingUnit attaches the
// plot to the window and controller, opens it through the SpeedPlot1 action, and quick-connects,
// after which the unit sends speed lines. The tests compare the plot's latest-speed label with
// lines in the Output pane. They also send queries through the controller's link and check that
// only speeds reach the plot's history.
class SpeedPlotFeed : public testsupport::ConnectedWindow {
protected:
    // A quick connect leaves the unit streaming.
    SpeedPlotWindow* OpenPlotOnStreamingUnit()
    {
        SpeedPlotWindow* plot = app::AttachSpeedPlot(*window, *controller);
        window->findChild<QAction*>(QStringLiteral("SpeedPlot1"))->trigger();
        EXPECT_TRUE(plot->isVisible());
        window->findChild<QCheckBox*>(QStringLiteral("QuickCon"))->setChecked(true);
        EXPECT_TRUE(ConnectNow());
        return plot;
    }

    bool OutputShowsLineStartingWith(const QString& start)
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = OutputLines();
                // The pane's lines are read afresh on each poll until one starts with `start` or
                // kTransactionMs runs out.
                return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
            },
            kTransactionMs);
    }
};

TEST_F(SpeedPlotFeed, ShowsTheLatestSpeedTheUnitStreamsInTheChosenUnit)
{
    SpeedPlotWindow* plot = OpenPlotOnStreamingUnit();
    window->findChild<QRadioButton*>(QStringLiteral("KPH"))->setChecked(true);

    auto* latest = plot->findChild<QLabel*>(QStringLiteral("LatestSpeed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return latest->text().endsWith(QStringLiteral(" KPH")); }, kTransactionMs));
    // The value shown is the speed of a line the Output pane shows.
    const QString speed = latest->text().section(QLatin1Char(' '), 0, 0);
    bool found = false;
    for (const QString& line : OutputLines()) {
        const auto reading = SpeedReading(line.toStdString());
        // Lines that are not speeds give no reading. A match needs a reading formatted to one
        // decimal to equal the label's number.
        found = found || (reading && QString::number(*reading, 'f', 1) == speed);
    }
    EXPECT_TRUE(found) << speed.toStdString();
}

TEST_F(SpeedPlotFeed, AnswersToQueriesAmongTheSpeedsAreNotPlotted)
{
    SpeedPlotWindow* plot = OpenPlotOnStreamingUnit();
    controller->link().SendDeviceCommand("Log Status\n");
    controller->link().SendDeviceCommand("Time?\n");
    // Both answers showing in the pane means the queries' replies have arrived before the history
    // is examined.
    ASSERT_TRUE(OutputShowsLineStartingWith(QStringLiteral("Log Free: ")));
    ASSERT_TRUE(OutputShowsLineStartingWith(QStringLiteral("2006/")));

    ASSERT_FALSE(plot->History().Samples().empty());
    for (const SpeedHistory::Sample& sample : plot->History().Samples()) {
        // The unit reports vehicles between 18 and 72, drifting a little.
        EXPECT_GT(std::abs(sample.speed), 10) << sample.speed;
        EXPECT_LT(std::abs(sample.speed), 80) << sample.speed;
    }
}

}  // namespace
}  // namespace qz5::services
