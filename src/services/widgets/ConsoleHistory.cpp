#include "services/widgets/ConsoleHistory.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qz5::services {

ConsoleHistory::ConsoleHistory(QLineEdit& console) : console_(console)
{
    console_.installEventFilter(this);
    connect(&console_, &QLineEdit::returnPressed, this,
            [this] { history_.Record(console_.text().toLatin1().toStdString()); });
}

bool ConsoleHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &console_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier) {
            Show(history_.Older(console_.text().toLatin1().toStdString()));
            return true;
        }
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            Show(history_.Newer());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ConsoleHistory::Show(const std::optional<std::string>& command)
{
    if (command)
        console_.setText(QString::fromLatin1(command->data(), static_cast<qsizetype>(command->size())));
}

}  // namespace qz5::services
