#include "services/widgets/SpeedPlotWindow.h"

#include "app/TForm1.h"
#include "app/TabPages.h"
#include "../../app/ui_TForm1.h"
#include "link/widgets/LinkController.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QLabel>
#include <QScatterSeries>
#include <QRadioButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace qz5::services {

namespace {

constexpr int kRedrawIntervalMs = 100;
constexpr double kLowestTopSpeed = 10.0;

double SecondsBefore(SpeedHistory::Clock::time_point now, SpeedHistory::Clock::time_point at)
{
    return -std::chrono::duration<double>(now - at).count();
}

}  // namespace

SpeedPlotWindow::SpeedPlotWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      latest_(new QLabel(this)),
      chart_(new QChart),
      view_(new QChartView(chart_, this)),
      series_(new QScatterSeries),
      timeAxis_(new QValueAxis),
      speedAxis_(new QValueAxis)
{
    setObjectName(QStringLiteral("SpeedPlot"));
    setWindowTitle(tr("Speed Plot"));

    latest_->setObjectName(QStringLiteral("LatestSpeed"));
    QFont large = latest_->font();
    large.setPointSizeF(large.pointSizeF() * 3);
    large.setBold(true);
    latest_->setFont(large);
    latest_->setAlignment(Qt::AlignCenter);

    chart_->legend()->hide();
    // One mark per reading: a line would join one vehicle's speeds to the next one's.
    series_->setMarkerSize(6);
    series_->setBorderColor(Qt::transparent);
    chart_->addSeries(series_);
    timeAxis_->setRange(-std::chrono::duration<double>(history_.Span()).count(), 0);
    timeAxis_->setTitleText(tr("seconds ago"));
    timeAxis_->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(speedAxis_, Qt::AlignLeft);
    series_->attachAxis(timeAxis_);
    series_->attachAxis(speedAxis_);
    view_->setObjectName(QStringLiteral("SpeedChart"));
    view_->setRenderHint(QPainter::Antialiasing);
    // A picture has no caption of its own; its name says what it shows.
    view_->setAccessibleName(tr("Speeds of the last 60 seconds"));
    view_->setMinimumSize(560, 300);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(latest_);
    layout->addWidget(view_, 1);

    redraw_.setInterval(kRedrawIntervalMs);
    connect(&redraw_, &QTimer::timeout, this, &SpeedPlotWindow::Refresh);
    SetUnit(QString());
}

void SpeedPlotWindow::AddLines(const QStringList& lines)
{
    const auto now = SpeedHistory::Clock::now();
    for (const QString& line : lines) {
        if (const auto speed = FirstNumber(line.toLatin1().toStdString()))
            history_.Add(now, *speed);
    }
}

void SpeedPlotWindow::SetUnit(const QString& unit)
{
    unit_ = unit;
    speedAxis_->setTitleText(unit.isEmpty() ? tr("speed") : tr("speed (%1)").arg(unit));
    ShowLatest();
}

void SpeedPlotWindow::Refresh()
{
    const auto now = SpeedHistory::Clock::now();
    history_.Age(now);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(history_.Samples().size()));
    double low = 0;
    double high = kLowestTopSpeed;
    for (const SpeedHistory::Sample& sample : history_.Samples()) {
        points.append({SecondsBefore(now, sample.at), sample.speed});
        low = std::min(low, sample.speed);
        high = std::max(high, sample.speed);
    }
    series_->replace(points);
    speedAxis_->setRange(low, high);
    speedAxis_->applyNiceNumbers();
    ShowLatest();
}

void SpeedPlotWindow::ShowLatest()
{
    const auto latest = history_.Latest();
    latest_->setText(latest ? QStringLiteral("%1 %2").arg(*latest, 0, 'f', 1).arg(unit_).trimmed()
                            : tr("No speed yet"));
}

void SpeedPlotWindow::showEvent(QShowEvent* event)
{
    Refresh();
    redraw_.start();
    QWidget::showEvent(event);
}

void SpeedPlotWindow::hideEvent(QHideEvent* event)
{
    redraw_.stop();
    QWidget::hideEvent(event);
}

void SpeedPlotWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

SpeedPlotWindow* AttachSpeedPlot(TForm1& form, link::LinkController& link)
{
    auto* plot = new SpeedPlotWindow(&form);
    QObject::connect(form.Controls().SpeedPlot1, &QAction::triggered, plot, [plot] {
        plot->show();
        plot->raise();
        plot->activateWindow();
    });
    QObject::connect(&link, &link::LinkController::LinesReceived, plot, &SpeedPlotWindow::AddLines);
    const Ui::GeneralPage& general = form.Pages().general->ui();
    for (QRadioButton* button : {general.MPH, general.KPH, general.MPS, general.FPS}) {
        QObject::connect(button, &QRadioButton::toggled, plot, [plot, button](bool on) {
            if (on)
                plot->SetUnit(button->text().remove(QLatin1Char('&')));
        });
    }
    return plot;
}

}  // namespace qz5::services
