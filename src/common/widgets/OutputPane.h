#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

class QPlainTextEdit;

namespace qz5::common {

// The Output pane keeps at most this many lines of the unit's traffic.
inline constexpr int OutputLineLimit = 29;

// The main window's Output pane: one line per call, trimmed from the top only when asked, so a
// caller that adds the unit's traffic decides when the limit applies.
// The text changes at once, but the pane is painted at most ten times a second: a
// unit streaming at full speed would otherwise have it painted for every piece the receive thread
// reads.
class OutputPane {
public:
    explicit OutputPane(QPlainTextEdit* pane);

    void AppendLine(const QString& line) { AppendLines({line}); }
    // Several lines in one change of the pane, as a piece of the unit's traffic brings them.
    void AppendLines(const QStringList& lines);
    // Removes lines from the top until at most OutputLineLimit remain.
    void TrimToLimit();
    // Removes every line.
    void Clear();
    QString Text() const;

private:
    void PaintLater();

    QPlainTextEdit* pane_;
    // An empty document holds one empty block, as does a pane holding one empty line.
    bool holdsLines_;
    QTimer paintTimer_;
};

}  // namespace qz5::common
