#include "services/widgets/SpeedPlotView.h"

#include <QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace qz5::services {
namespace {

using namespace std::chrono_literals;

const SpeedHistory::Clock::time_point kStart{};

QImage ShownPicture(SpeedPlotView& view)
{
    view.resize(640, 320);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    return view.grab().toImage();
}

// Three minutes of readings, one far above the rest that widens the speed axis and so has the whole
// picture drawn again, 55 s before the end. None falls within a few columns of the last minute's
// start, where a column drawn long ago and since gone from view may still reach in with the edge of
// its marks.
SpeedHistory ThreeMinutes()
{
    SpeedHistory history(60s, 10000);
    for (auto at = 0ms; at < 170s; at += 250ms) {
        if (at > 117s && at < 123s)
            continue;
        const double speed = at == 125s ? 2006 : 20 + double(at.count() % 5000) / 100;
        history.Add(kStart + at, at.count() % 3000 == 0 ? -speed : speed);
    }
    return history;
}

// What the view draws a column at a time, as time goes by, is what it draws at once for the last
// minute.
TEST(SpeedPlotView, DrawingAsTimeGoesByShowsWhatDrawingAtOnceShows)
{
    const SpeedHistory history = ThreeMinutes();
    const auto end = kStart + 180s;
    SpeedPlotView stepByStep;
    ShownPicture(stepByStep);
    for (auto now = kStart; now <= end; now += 100ms)
        stepByStep.Show(history, now);
    SpeedPlotView atOnce;
    ShownPicture(atOnce);
    atOnce.Show(history, end);

    EXPECT_EQ(stepByStep.grab().toImage(), atOnce.grab().toImage());
}

}  // namespace
}  // namespace qz5::services
