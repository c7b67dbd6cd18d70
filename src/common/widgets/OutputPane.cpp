#include "common/widgets/OutputPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qz5::common {

namespace {
// Short enough to read as immediate, long enough to gather a streaming unit's lines.
constexpr int kPaintDelayMs = 100;
}  // namespace

OutputPane::OutputPane(QPlainTextEdit* pane) : pane_(pane), holdsLines_(!pane->document()->isEmpty())
{
    paintTimer_.setSingleShot(true);
    paintTimer_.setInterval(kPaintDelayMs);
    QObject::connect(&paintTimer_, &QTimer::timeout, pane_, [this] { pane_->setUpdatesEnabled(true); });
}

void OutputPane::PaintLater()
{
    if (paintTimer_.isActive())
        return;
    pane_->setUpdatesEnabled(false);
    paintTimer_.start();
}

void OutputPane::AppendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    PaintLater();
    // Follow the traffic unless the user has scrolled back to read.
    QScrollBar* scroll = pane_->verticalScrollBar();
    const bool following = scroll->value() == scroll->maximum();
    // Moved inside the edit block, the cursor lays out no line to find its place.
    QTextCursor end(pane_->document());
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    for (const QString& line : lines) {
        if (holdsLines_)
            end.insertBlock();
        end.insertText(line);
        holdsLines_ = true;
    }
    end.endEditBlock();
    if (following)
        scroll->setValue(scroll->maximum());
}

void OutputPane::TrimToLimit()
{
    QTextDocument* document = pane_->document();
    const int surplus = document->blockCount() - OutputLineLimit;
    if (surplus <= 0)
        return;
    PaintLater();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(document->findBlockByNumber(surplus).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

void OutputPane::Clear()
{
    pane_->clear();
    holdsLines_ = false;
}

QString OutputPane::Text() const
{
    return pane_->toPlainText();
}

}  // namespace qz5::common
