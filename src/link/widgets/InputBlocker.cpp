/*
 * Holds off user input while blocking. Block installs this object as a filter on the whole
 * application, so each event for any object passes through eventFilter first; the listed input
 * types are swallowed while painting and every other event goes on. Release removes the filter and
 * the wait cursor again.
 */
#include "link/widgets/InputBlocker.h"

#include <QApplication>
#include <QEvent>

namespace qz5::link {

namespace {
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
}  // namespace

InputBlocker::~InputBlocker()
{
    Release();
}

void InputBlocker::Block()
{
    // The flag keeps Block and Release paired: the override cursor is a stack, so a second Block
    // would otherwise need a second restore.
    if (blocking_)
        return;
    blocking_ = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void InputBlocker::Release()
{
    if (!blocking_)
        return;
    blocking_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    if (IsUserInput(event->type())) {
        // Ignoring a Close as well as swallowing it keeps the window open.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qz5::link
