#include "link/widgets/StatusReason.h"

#include <QPainter>
#include <QStatusBar>
#include <QStyle>

namespace qz5::link {

namespace {
// The status text beside it takes one part of the bar, the reason this many.
constexpr int kStretch = 4;
}  // namespace

StatusReason::StatusReason(QStatusBar& bar) : QLabel(&bar)
{
    setObjectName(QStringLiteral("StatusReason"));
    // However long the reason, the window keeps its size: what does not fit is elided.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar.addWidget(this, kStretch);
}

void StatusReason::Show(const QString& reason)
{
    setText(reason);
    setToolTip(reason);
}

QSize StatusReason::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void StatusReason::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace qz5::link
