/*
 * Wraps the Output text pane so that bursts of appends and trims repaint once. The first change
 * turns the pane's updates off and starts a single-shot timer. The timer's timeout turns updates
 * back on. TrimToLimit keeps the pane at OutputLineLimit blocks by cutting the oldest from the
 * top.
 */
#include "app/OutputPane.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qz5::app {

namespace {
// Short enough to read as immediate, long enough to gather a streaming unit's lines.
constexpr int kPaintDelayMs = 40;
}  // namespace

OutputPane::OutputPane(QPlainTextEdit* pane) : pane_(pane)
{
    paintTimer_.setSingleShot(true);
    paintTimer_.setInterval(kPaintDelayMs);
    QObject::connect(&paintTimer_, &QTimer::timeout, pane_, [this] { pane_->setUpdatesEnabled(true); });
}

void OutputPane::PaintLater()
{
    // Updates are already off while the timer runs; returning keeps the first start, so a steady
    // stream still repaints within kPaintDelayMs.
    if (paintTimer_.isActive())
        return;
    pane_->setUpdatesEnabled(false);
    paintTimer_.start();
}

void OutputPane::AppendLine(const QString& line)
{
    PaintLater();
    pane_->appendPlainText(line);
}

void OutputPane::TrimToLimit()
{
    QTextDocument* document = pane_->document();
    // Example: with a limit of L and L+3 blocks, surplus is 3 and blocks 0 to 2 are removed.
    const int surplus = document->blockCount() - OutputLineLimit;
    if (surplus <= 0)
        return;
    PaintLater();
    QTextCursor cursor(document);
    // The cursor starts at position 0, so selecting up to the start of block `surplus` covers
    // exactly the oldest blocks with their line breaks.
    cursor.setPosition(document->findBlockByNumber(surplus).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void OutputPane::Clear()
{
    pane_->clear();
}

QString OutputPane::Text() const
{
    return pane_->toPlainText();
}

}  // namespace qz5::app
