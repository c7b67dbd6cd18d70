#include "app/OutputPane.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qz5::app {

OutputPane::OutputPane(QPlainTextEdit* pane) : pane_(pane) {}

void OutputPane::AppendLine(const QString& line)
{
    pane_->appendPlainText(line);
}

void OutputPane::TrimToLimit()
{
    QTextDocument* document = pane_->document();
    const int surplus = document->blockCount() - OutputLineLimit;
    if (surplus <= 0)
        return;
    QTextCursor cursor(document);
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
