#pragma once

#include "services/SpeedColumns.h"
#include "services/SpeedHistory.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace qz5::services {

// The picture of the speed plot: the readings of one span of a history as marks, decimated to the
// pixel columns shown (each column marks its lowest and highest reading), drawn with QPainter.
// Each column is drawn once, when its stretch of time has passed, into a ring image that the
// window shows from the oldest column on; the frame (axes and their labels) is kept apart and drawn
// again only when the size, the speed range or the unit changes.
class SpeedPlotView : public QWidget {
    Q_OBJECT
public:
    explicit SpeedPlotView(QWidget* parent = nullptr);

    // Shows `history` up to `end`. Called again with the same history and a later end, it draws only
    // the columns whose stretch has passed since.
    void Show(const SpeedHistory& history, SpeedHistory::Clock::time_point end);
    void SetUnit(const QString& unit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect PlotArea() const;
    int RingX(std::int64_t column) const;
    double YOf(double speed) const;
    void Rebuild();
    void Advance(std::int64_t lastColumn);
    void DrawFrame();
    void DrawRing();
    void DrawColumn(QPainter& painter, std::int64_t column, const SpeedColumn& speeds);
    void ClearRingColumn(QPainter& painter, std::int64_t column);

    const SpeedHistory* history_ = nullptr;
    SpeedHistory::Clock::time_point end_;
    ColumnGrid grid_;
    std::vector<SpeedColumn> columns_;  // the shown columns, oldest first, up to lastColumn_
    std::int64_t lastColumn_ = 0;
    SpeedRange range_;
    QImage ring_;  // column c at x = c modulo its width, with room for the marks' overhang
    QPixmap frame_;
    QString unit_;
};

}  // namespace qz5::services
