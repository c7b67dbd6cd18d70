/*
 * Keeps two buffers: frame_ holds the background, grid lines and labels, and ring_ holds the
 * marks, with column c at x = c modulo the ring width. Show picks Advance when the same history
 * moves forward, and Rebuild otherwise. Advance decimates only the new columns, wipes the ring
 * pixel column the newest mark will reach, and draws them. A change of speed range redraws both
 * buffers. paintEvent draws the frame, then copies the shown columns out of the ring in at most
 * two pieces, wrapping at its end.
 */
#include "services/widgets/SpeedPlotView.h"

#include <QPainter>
#include <QPaintEvent>
#include <chrono>

namespace qz5::services {

namespace {

// Radius of each mark in pixels; also the padding of the ring above and below the plot area.
constexpr int kMarkRadius = 3;
// Column c's marks reach kMarkRadius columns either side. The ring holds the shown columns, the
// overhang to the right of the newest and the overhang to the left of the oldest apart, so a column
// of the ring is cleared just before the newest mark can reach it.
constexpr int kRingExtra = 2 * kMarkRadius + 1;
// The margins leave room for the speed labels on the left and for the time labels and their
// caption below.
constexpr int kLeftMargin = 64;
constexpr int kRightMargin = 16;
constexpr int kTopMargin = 12;
constexpr int kBottomMargin = 48;
// Grid line spacing on the time axis; a 60 s span gets lines at -60, -50, ... 0.
constexpr int kTimeStepSeconds = 10;

// Result lies in [0, divisor) even for negative values, since % keeps the dividend's sign:
// Modulo(-3, 10) gives -3 + 10 = 7. RingX reaches it only once the ring exists, so the divisor is
// not zero there.
std::int64_t Modulo(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

}  // namespace

// This one-column grid serves until Rebuild makes one column per pixel of the plot area.
SpeedPlotView::SpeedPlotView(QWidget* parent) : QWidget(parent), grid_(std::chrono::seconds(60), 1)
{
    // paintEvent covers the whole widget with frame_, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(560, 300);
}

void SpeedPlotView::Show(const SpeedHistory& history, SpeedHistory::Clock::time_point end)
{
    // Same history object, an end not earlier and a built ring are all needed. SpeedPlotWindow's
    // frozen copy is a different object, so pausing and resuming rebuild.
    const bool continues = history_ == &history && end >= end_ && !ring_.isNull();
    history_ = &history;
    end_ = end;
    // The column holding end is still filling, so only the ones before it are drawn: ColumnAt(end)
    // = 105 draws through 104.
    if (continues)
        Advance(grid_.ColumnAt(end) - 1);
    else
        Rebuild();
}

void SpeedPlotView::SetUnit(const QString& unit)
{
    // The unit is only in the frame's caption; the ring stays as it is.
    unit_ = unit;
    DrawFrame();
    update();
}

QRect SpeedPlotView::PlotArea() const
{
    // A 560 × 300 widget gives a 480 × 240 area, so 480 columns.
    return rect().adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

int SpeedPlotView::RingX(std::int64_t column) const
{
    return int(Modulo(column, ring_.width()));
}

double SpeedPlotView::YOf(double speed) const
{
    // In the ring image, whose top is kMarkRadius above the plot area.
    const double height = PlotArea().height();
    // The range's high maps to kMarkRadius and its low to kMarkRadius + height. With range 0..100
    // and height 240, speed 25 maps to 3 + 0.75 × 240 = 183.
    return kMarkRadius + (range_.high - speed) / (range_.high - range_.low) * height;
}

// Decimates the whole span anew, e.g. after a resize or for another history.
void SpeedPlotView::Rebuild()
{
    const QRect area = PlotArea();
    // Without a history or with no room, nothing is built and ring_ stays as it was.
    if (history_ == nullptr || area.width() <= 0 || area.height() <= 0)
        return;
    grid_ = ColumnGrid(history_->Span(), area.width());
    lastColumn_ = grid_.ColumnAt(end_) - 1;
    columns_ = Decimate(*history_, grid_, lastColumn_ - grid_.Columns() + 1, lastColumn_);
    range_ = SpeedRangeFor(columns_);
    // The ring is 2·kMarkRadius+1 wider and 2·kMarkRadius taller than the area: 480 × 240 gives
    // 487 × 246.
    ring_ = QImage(area.width() + kRingExtra, area.height() + 2 * kMarkRadius, QImage::Format_ARGB32_Premultiplied);
    // range_ must be set before both draws, since the labels and YOf use it.
    DrawFrame();
    DrawRing();
    update();
}

// Adds the columns up to lastColumn; only they are drawn, unless the speed range has changed.
void SpeedPlotView::Advance(std::int64_t lastColumn)
{
    // A show within the same column adds nothing.
    if (lastColumn <= lastColumn_)
        return;
    // A jump of a whole span leaves no old column on screen, so everything is decimated anew.
    if (lastColumn - lastColumn_ >= grid_.Columns()) {
        Rebuild();
        return;
    }
    const std::vector<SpeedColumn> fresh = Decimate(*history_, grid_, lastColumn_ + 1, lastColumn);
    columns_.insert(columns_.end(), fresh.begin(), fresh.end());
    // Keeps the newest grid_.Columns() columns, oldest first.
    columns_.erase(columns_.begin(), columns_.end() - grid_.Columns());
    const std::int64_t firstFresh = lastColumn_ + 1;
    lastColumn_ = lastColumn;
    const SpeedRange range = SpeedRangeFor(columns_);
    // A new low or high moves every mark and label, so both buffers are redrawn whole.
    if (range != range_) {
        range_ = range;
        DrawFrame();
        DrawRing();
        update();
        return;
    }
    QPainter painter(&ring_);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const std::int64_t column = firstFresh + std::int64_t(i);
        // The ring x of column+kMarkRadius last held column + kMarkRadius − width. With 480
        // columns and width 487, new column 1000 wipes x = 29, last used by column 516, which has
        // left the view since 521 is now the oldest. The new mark then reaches only cleared
        // pixels.
        ClearRingColumn(painter, column + kMarkRadius);
        DrawColumn(painter, column, fresh[i]);
    }
    // Only the plot area and the marks' vertical overhang change; the frame is untouched.
    update(PlotArea().adjusted(0, -kMarkRadius, 0, kMarkRadius));
}

void SpeedPlotView::DrawRing()
{
    ring_.fill(Qt::transparent);
    QPainter painter(&ring_);
    painter.setRenderHint(QPainter::Antialiasing);
    // The oldest shown column, matching columns_[0].
    const std::int64_t first = lastColumn_ - grid_.Columns() + 1;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        DrawColumn(painter, first + std::int64_t(i), columns_[i]);
}

void SpeedPlotView::DrawColumn(QPainter& painter, std::int64_t column, const SpeedColumn& speeds)
{
    // A column with no readings stays empty, leaving a gap.
    if (speeds.readings == 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    const int x = RingX(column);
    // A mark near an edge of the ring shows at both ends of it.
    for (const int shift : {0, -ring_.width(), ring_.width()}) {
        // A shifted copy is drawn only if its disk touches the ring. At x = 1 and width 487, the
        // +487 copy at 488 reaches 485 and is drawn; the −487 copy is skipped.
        if (shift != 0 && (x + shift + kMarkRadius < 0 || x + shift - kMarkRadius >= ring_.width()))
            continue;
        // Two marks per column, at its lowest and highest reading; equal values overlap.
        for (const double speed : {speeds.low, speeds.high})
            painter.drawEllipse(QPointF(x + shift + 0.5, YOf(speed)), kMarkRadius, kMarkRadius);
    }
}

void SpeedPlotView::ClearRingColumn(QPainter& painter, std::int64_t column)
{
    // Clear mode makes the pixels transparent whatever the brush. SourceOver is restored because
    // Advance goes on drawing marks with the same painter.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(RingX(column), 0, 1, ring_.height()), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void SpeedPlotView::DrawFrame()
{
    // Sized in device pixels so the frame stays sharp on high-density screens.
    frame_ = QPixmap(size() * devicePixelRatioF());
    frame_.setDevicePixelRatio(devicePixelRatioF());
    frame_.fill(palette().color(QPalette::Window));
    QPainter painter(&frame_);
    const QRect area = PlotArea();
    painter.fillRect(area, palette().color(QPalette::Base));
    const QFontMetrics metrics(font());
    // Seconds of the history's span, or 60 before any history is shown.
    const int spanSeconds = int(std::chrono::duration_cast<std::chrono::seconds>(
                                    history_ ? history_->Span() : std::chrono::milliseconds(60000))
                                    .count());
    for (int ago = spanSeconds; ago >= 0; ago -= kTimeStepSeconds) {
        // With span 60 and width 480, ago = 30 lands at left + 0.5 × 479 = left + 239.
        const int x = area.left() + int(double(spanSeconds - ago) / spanSeconds * (area.width() - 1));
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.setPen(palette().color(QPalette::WindowText));
        const QString label = QString::number(-ago);
        painter.drawText(x - metrics.horizontalAdvance(label) / 2, area.bottom() + metrics.height(), label);
    }
    // Adding half a step keeps the top line when repeated additions land a little past high, e.g.
    // 0, 20, ... 100.
    for (double speed = range_.low; speed <= range_.high + range_.step / 2; speed += range_.step) {
        // YOf is in ring coordinates, so kMarkRadius comes off and the area's top goes on.
        const int y = area.top() + int(YOf(speed)) - kMarkRadius;
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(palette().color(QPalette::WindowText));
        const QString label = QString::number(speed, 'g', 6);
        painter.drawText(area.left() - 6 - metrics.horizontalAdvance(label), y + metrics.ascent() / 2, label);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // Shrunk by one so the right and bottom edges fall inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.drawText(QRect(area.left(), area.bottom() + metrics.height() + 4, area.width(), metrics.height()),
                     Qt::AlignCenter, tr("seconds ago"));
    // Moves to the middle of the left margin and turns so the caption reads upward, centred on the
    // area's height.
    painter.translate(metrics.height() / 2 + 2, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignCenter,
                     unit_.isEmpty() ? tr("speed") : tr("speed (%1)").arg(unit_));
}

void SpeedPlotView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Keeps partial updates, such as Advance's, to their region.
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, frame_);
    if (ring_.isNull())
        return;
    const QRect area = PlotArea();
    const int shown = grid_.Columns();
    // start is the ring x of the oldest shown column; the rest wraps to x = 0. With width 487, 480
    // shown and oldest 521: start 34, firstPart 453, then 27 columns from x = 0, whose last is
    // column 1000 at x 26.
    const int start = RingX(lastColumn_ - shown + 1);
    const int firstPart = std::min(shown, ring_.width() - start);
    const int top = area.top() - kMarkRadius;
    // Marks may stick out kMarkRadius above and below the area, but not into the margins beside
    // it.
    painter.setClipRect(area.adjusted(0, -kMarkRadius, 0, kMarkRadius), Qt::IntersectClip);
    painter.drawImage(QPoint(area.left(), top), ring_, QRect(start, 0, firstPart, ring_.height()));
    if (firstPart < shown)
        painter.drawImage(QPoint(area.left() + firstPart, top), ring_, QRect(0, 0, shown - firstPart, ring_.height()));
}

void SpeedPlotView::resizeEvent(QResizeEvent* event)
{
    // One column per pixel, so a new size needs a new grid and ring.
    QWidget::resizeEvent(event);
    if (history_ != nullptr)
        Rebuild();
    else
        DrawFrame();
}

}  // namespace qz5::services
