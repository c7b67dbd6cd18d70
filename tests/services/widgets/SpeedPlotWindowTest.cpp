#include "services/widgets/SpeedPlotWindow.h"

#include <QChartView>
#include <QLabel>
#include <QXYSeries>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace qz5::services {
namespace {

QXYSeries* Series(const SpeedPlotWindow& window)
{
    const QList<QAbstractSeries*> series =
        window.findChild<QChartView*>(QStringLiteral("SpeedChart"))->chart()->series();
    return series.size() == 1 ? qobject_cast<QXYSeries*>(series.front()) : nullptr;
}

QString Latest(const SpeedPlotWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("LatestSpeed"))->text();
}

TEST(SpeedPlotWindow, PlotsTheFirstNumberOfEachLineAndShowsTheLatestInItsUnit)
{
    SpeedPlotWindow window;
    window.SetUnit(QStringLiteral("KPH"));
    EXPECT_EQ(Latest(window), QStringLiteral("No speed yet"));

    window.AddLines({QStringLiteral("+045.2 KPH"), QStringLiteral("OK"), QStringLiteral(""),
                     QStringLiteral("-031.0 KPH")});
    window.Refresh();

    EXPECT_EQ(Latest(window), QStringLiteral("-31.0 KPH"));
    QXYSeries* series = Series(window);
    ASSERT_NE(series, nullptr);
    const QList<QPointF> points = series->points();
    ASSERT_EQ(points.size(), 2);  // the lines without a number are skipped
    EXPECT_DOUBLE_EQ(points[0].y(), 45.2);
    EXPECT_DOUBLE_EQ(points[1].y(), -31.0);
    for (const QPointF& point : points) {
        EXPECT_LE(point.x(), 0.0);  // seconds before now
        EXPECT_GT(point.x(), -60.0);
    }
}

TEST(SpeedPlotWindow, EscapeClosesIt)
{
    SpeedPlotWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qz5::services
