/*
 * A top-level window with the latest speed in large type, a SpeedPlotView, and Pause and Export
 * buttons. AddLines stamps and stores readings whenever it is called. A 100 ms timer runs Refresh
 * only while the window is shown and not paused; Refresh ages the history and hands it to the
 * view. Pause copies the history into frozen_; while that holds a value, the label, plot and
 * export all use the copy. AttachSpeedPlot parents the window to the main window and wires the
 * menu entry and the unit buttons.
 */
#include "services/widgets/SpeedPlotWindow.h"

#include "common/widgets/ErrorBox.h"
#include "common/widgets/UnitText.h"
#include "forms/TabPages.h"
#include "services/SpeedCsv.h"
#include "services/SpeedReading.h"
#include "services/widgets/FileWhole.h"
#include "services/widgets/SpeedPlotView.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>

namespace qz5::services {

namespace {

// Ten refreshes a second; each draws only the columns that finished since the last.
constexpr int kRedrawIntervalMs = 100;

}  // namespace

// Qt::Window makes this a separate window although it has a parent; the child widgets are deleted
// with it.
SpeedPlotWindow::SpeedPlotWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      latest_(new QLabel(this)),
      view_(new SpeedPlotView(this)),
      pause_(new QPushButton(tr("&Pause"), this)),
      export_(new QPushButton(tr("&Export CSV..."), this)),
      redraw_(this)
{
    setObjectName(QStringLiteral("SpeedPlot"));
    setWindowTitle(tr("Speed Plot"));

    latest_->setObjectName(QStringLiteral("LatestSpeed"));
    QFont large = latest_->font();
    large.setPointSizeF(large.pointSizeF() * 3);
    large.setBold(true);
    latest_->setFont(large);
    latest_->setAlignment(Qt::AlignCenter);

    view_->setObjectName(QStringLiteral("SpeedChart"));
    // A picture has no caption of its own; its name says what it shows.
    view_->setAccessibleName(tr("Speeds of the last 60 seconds"));
    pause_->setObjectName(QStringLiteral("PauseSpeedPlot"));
    export_->setObjectName(QStringLiteral("ExportSpeedPlot"));
    connect(pause_, &QPushButton::clicked, this, &SpeedPlotWindow::PauseClick);
    connect(export_, &QPushButton::clicked, this, &SpeedPlotWindow::ExportClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pause_);
    buttons->addWidget(export_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(latest_);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    redraw_.setInterval(kRedrawIntervalMs);
    connect(&redraw_, &QTimer::timeout, this, &SpeedPlotWindow::Refresh);
    // Starts with no unit; ShowLatest sets the label to "No speed yet" until a reading arrives.
    SetUnit(QString());
}

void SpeedPlotWindow::AddLines(const QStringList& lines)
{
    // One stamp for every line of a batch.
    const auto now = SpeedHistory::Clock::now();
    for (const QString& line : lines) {
        // Lines SpeedReading does not accept are skipped.
        if (const auto speed = SpeedReading(common::ToUnit(line)))
            history_.Add(now, *speed);
    }
    // The history is aged after every batch, also while the window is hidden or paused, when
    // Refresh does not run.
    history_.Age(now);
}

void SpeedPlotWindow::SetUnit(const QString& unit)
{
    unit_ = unit;
    view_->SetUnit(unit);
    ShowLatest();
}

void SpeedPlotWindow::Refresh()
{
    // While paused, history_ still grows through AddLines but the view keeps the frozen copy.
    if (frozen_)
        return;
    const auto now = SpeedHistory::Clock::now();
    history_.Age(now);
    view_->Show(history_, now);
    ShowLatest();
}

void SpeedPlotWindow::ShowLatest()
{
    const auto latest = frozen_ ? frozen_->history.Latest() : history_.Latest();
    // One decimal, and trimmed drops the space when there is no unit: 12.345 with "KPH" gives
    // "12.3 KPH", with no unit "12.3".
    latest_->setText(latest ? QStringLiteral("%1 %2").arg(*latest, 0, 'f', 1).arg(unit_).trimmed()
                            : tr("No speed yet"));
}

void SpeedPlotWindow::PauseClick()
{
    if (frozen_) {
        // Resuming redraws at once from the live history. The timer restarts only if the window is
        // visible, since showEvent starts it otherwise.
        frozen_.reset();
        pause_->setText(tr("&Pause"));
        Refresh();
        if (isVisible())
            redraw_.start();
        return;
    }
    const auto now = SpeedHistory::Clock::now();
    history_.Age(now);
    // Copies the history, so lines that arrive later do not change what is shown.
    frozen_ = Frozen{history_, now};
    pause_->setText(tr("&Resume"));
    redraw_.stop();
    // A different history object from before, so the view rebuilds from the copy.
    view_->Show(frozen_->history, now);
    ShowLatest();
}

void SpeedPlotWindow::ExportClick()
{
    const QString suggested = QStringLiteral("qz5-speeds-%1.csv")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Speeds"), suggested,
                                                      tr("CSV files (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        ExportTo(path);
}

bool SpeedPlotWindow::ExportTo(const QString& path)
{
    // The steady and system clocks are read together and passed to SpeedCsv.
    const auto steadyNow = SpeedHistory::Clock::now();
    const SpeedHistory& shown = frozen_ ? frozen_->history : history_;
    const auto end = frozen_ ? frozen_->at : steadyNow;
    // Starts one span before the shown end; the upper bound of time_point::max takes every later
    // reading.
    const auto [first, last] = shown.Between(end - shown.Span(), SpeedHistory::Clock::time_point::max());
    const std::string csv = SpeedCsv(first, last, steadyNow, std::chrono::system_clock::now());
    // The file is replaced whole or not at all; true only when it was written.
    const auto failure = WriteFileWhole(path, QByteArray::fromStdString(csv));
    if (failure)
        common::ShowErrorBox(this, tr("Unable to export the speeds to %1: %2").arg(QDir::toNativeSeparators(path), *failure),
                          tr("Speed Plot"));
    return !failure;
}

void SpeedPlotWindow::showEvent(QShowEvent* event)
{
    // Refreshes before the first paint, and starts the timer only if not paused.
    Refresh();
    if (!frozen_)
        redraw_.start();
    QWidget::showEvent(event);
}

void SpeedPlotWindow::hideEvent(QHideEvent* event)
{
    // Hiding stops the redraws; AddLines keeps collecting.
    redraw_.stop();
    QWidget::hideEvent(event);
}

void SpeedPlotWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window, and hideEvent then stops the timer.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

SpeedPlotWindow* AttachSpeedPlot(QWidget& window, QAction& show, const Ui::GeneralPage& general)
{
    // Parented to the main window; the connections below use plot as context, so they end with it.
    auto* plot = new SpeedPlotWindow(&window);
    // Raising and activating brings an already open window to the front.
    QObject::connect(&show, &QAction::triggered, plot, [plot] {
        plot->show();
        plot->raise();
        plot->activateWindow();
    });
    for (QRadioButton* button : {general.MPH, general.KPH, general.MPS, general.FPS}) {
        QObject::connect(button, &QRadioButton::toggled, plot, [plot, button](bool on) {
            // Only the button being turned on sets the unit, with its mnemonic '&' removed: a text
            // of "&KPH" gives "KPH".
            if (on)
                plot->SetUnit(button->text().remove(QLatin1Char('&')));
        });
    }
    return plot;
}

}  // namespace qz5::services
