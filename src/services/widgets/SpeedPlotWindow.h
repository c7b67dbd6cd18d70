#pragma once

#include "services/SpeedHistory.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QPushButton;

namespace Ui {
class GeneralPage;
}
namespace qz5::services {

class SpeedPlotView;

// "Speed Plot": the speed readings of the unit's output over the last 60 seconds, with the latest
// value in large type. Lines are stamped as they arrive, also while the window is closed or paused;
// while it is shown and not paused, the plot moves on a few times a second. Pause freezes the plot
// and the latest value; Export writes the minute shown as CSV.
class SpeedPlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpeedPlotWindow(QWidget* parent = nullptr);

    // Lines of the unit's output, as the Output pane shows them.
    void AddLines(const QStringList& lines);
    // The speed unit the Measurement buttons show ("MPH", "KPH", ...).
    void SetUnit(const QString& unit);
    // Moves the plot on to now, unless it is paused.
    void Refresh();
    const SpeedHistory& History() const { return history_; }
    // Writes the readings of the minute shown to `path`; shows why when it cannot.
    bool ExportTo(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The history as it was when Pause was pressed.
    struct Frozen {
        SpeedHistory history;
        SpeedHistory::Clock::time_point at;
    };

    void PauseClick();
    void ExportClick();
    void ShowLatest();

    SpeedHistory history_;
    std::optional<Frozen> frozen_;
    QString unit_;
    QLabel* latest_;
    SpeedPlotView* view_;
    QPushButton* pause_;
    QPushButton* export_;
    QTimer redraw_;
};

// Makes the main window's speed plot: its menu entry (View > Speed Plot) shows it and the
// Measurement buttons of the General page name its unit. The unit's output is fed to AddLines.
SpeedPlotWindow* AttachSpeedPlot(QWidget& window, QAction& show, const Ui::GeneralPage& general);

}  // namespace qz5::services
