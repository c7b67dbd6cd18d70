#pragma once

#include <QLabel>

class QStatusBar;

namespace qz5::link {

// Why the link failed, beside the status text in the status bar. It shows as much as fits and
// ends in "…" when the whole does not; the whole text is its tooltip and, being the label's own
// text, what a screen reader reads.
class StatusReason : public QLabel {
    Q_OBJECT
public:
    explicit StatusReason(QStatusBar& bar);

    // An empty reason clears it.
    void Show(const QString& reason);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qz5::link
