#pragma once

#include "services/SpeedHistory.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class TForm1;
class QChart;
class QChartView;
class QLabel;
class QScatterSeries;
class QValueAxis;

namespace qz5::link {
class LinkController;
}

namespace qz5::services {

// "Speed Plot": the first number of each line the unit writes, over the last 60 seconds, with the
// latest value in large type. Lines are stamped as they arrive; the drawing runs on a timer a few
// times a second while the window is shown, so a fast stream costs one parse per line and nothing
// more.
class SpeedPlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpeedPlotWindow(QWidget* parent = nullptr);

    // Lines of the unit's output, as the Output pane shows them.
    void AddLines(const QStringList& lines);
    // The speed unit the Measurement buttons show ("MPH", "KPH", ...).
    void SetUnit(const QString& unit);
    // Draws the history as it is now.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowLatest();

    SpeedHistory history_;
    QString unit_;
    QLabel* latest_;
    QChart* chart_;
    QChartView* view_;
    QScatterSeries* series_;
    QValueAxis* timeAxis_;
    QValueAxis* speedAxis_;
    QTimer redraw_;
};

// Makes the main window's speed plot: View > Speed Plot shows it, the unit's output feeds it and
// the Measurement buttons name its unit.
SpeedPlotWindow* AttachSpeedPlot(TForm1& form, link::LinkController& link);

}  // namespace qz5::services
