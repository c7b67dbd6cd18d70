/*
 * Attaches a CommandHistory to a console line edit. Return records the text, and an event filter
 * turns plain Up and Down into Older and Newer, putting the result in the box.
 */
#include "services/widgets/ConsoleHistory.h"

#include "common/widgets/UnitText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qz5::services {

ConsoleHistory::ConsoleHistory(QLineEdit& console) : console_(console)
{
    console_.installEventFilter(this);
    connect(&console_, &QLineEdit::returnPressed, this,
            [this] { history_.Record(common::ToUnit(console_.text())); });
}

bool ConsoleHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &console_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys are taken; returning true keeps the event from the line edit.
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier) {
            Show(history_.Older(common::ToUnit(console_.text())));
            return true;
        }
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            Show(history_.Newer());
            return true;
        }
    }
    // Every other event goes on to the base filter.
    return QObject::eventFilter(watched, event);
}

void ConsoleHistory::Show(const std::optional<std::string>& command)
{
    // When nothing is returned, the box keeps its text.
    if (command)
        console_.setText(common::FromUnit(*command));
}

}  // namespace qz5::services
