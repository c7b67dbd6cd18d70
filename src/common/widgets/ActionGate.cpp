#include "common/widgets/ActionGate.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QSignalBlocker>
#include <QThread>
#include <QWindow>
#include <utility>
#include <vector>

namespace qz5::common {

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

// The buttons a click of `button` can change: itself, or every button of its exclusive group.
QList<QAbstractButton*> ButtonsChangedWith(QAbstractButton& button)
{
    if (button.group())
        return button.group()->buttons();
    QList<QAbstractButton*> buttons{&button};
    if (button.autoExclusive() && button.parentWidget()) {
        for (QAbstractButton* sibling :
             button.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (sibling != &button && sibling->autoExclusive())
                buttons.append(sibling);
    }
    return buttons;
}

// Sets each button's check mark as given, also one that its exclusive group would keep.
void PutBack(QAbstractButton& button, const QList<QAbstractButton*>& buttons, const std::vector<bool>& checked)
{
    QButtonGroup* group = button.group();
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const bool autoExclusive = buttons[i]->autoExclusive();
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(checked[static_cast<std::size_t>(i)]);
        buttons[i]->setAutoExclusive(autoExclusive);
    }
    if (group)
        group->setExclusive(exclusive);
}

}  // namespace

ActionGate::ActionGate(QWidget& window, const QList<QAction*>& heldActions)
    : QObject(nullptr), window_(window), heldActions_(new QActionGroup(this))
{
    heldActions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction* action : heldActions)
        heldActions_->addAction(action);
}

ActionGate::~ActionGate()
{
    if (Held()) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

bool ActionGate::MayAct() const
{
    if (sequenceChangeLevel_ == LoopLevel())
        return true;
    return holds_ == 0 && !stopped_ && !QApplication::activeModalWidget() && !ReenteredFromNestedLoop();
}

void ActionGate::Act(const std::function<void()>& handler)
{
    if (!MayAct())
        return;
    struct Acting {
        std::optional<int>& level;
        std::optional<int> outer;
        ~Acting() { level = outer; }
    } acting{actingLevel_, actingLevel_};
    if (!acting.outer)
        actingLevel_ = LoopLevel();
    handler();
}

void ActionGate::Hold()
{
    if (holds_++ > 0)
        return;
    heldActions_->setEnabled(false);
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ActionGate::Release()
{
    if (holds_ == 0 || --holds_ > 0)
        return;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    heldActions_->setEnabled(true);
    if (afterSequence_)
        std::exchange(afterSequence_, {})();
}

void ActionGate::RunSequenceChange(const std::function<void()>& change)
{
    const std::optional<int> outer = std::exchange(sequenceChangeLevel_, LoopLevel());
    change();
    sequenceChangeLevel_ = outer;
}

void ActionGate::AfterSequence(std::function<void()> request)
{
    if (Held())
        afterSequence_ = std::move(request);
    else
        request();
}

int ActionGate::LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// A modal window's own loop is covered by its modality; any other loop nested in an action (a
// wait for a thread) must not run another action of the window.
bool ActionGate::ReenteredFromNestedLoop() const
{
    return actingLevel_ && LoopLevel() > *actingLevel_;
}

bool ActionGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // The close box reaches the window's platform window first.
        if (watched == &window_ || watched == static_cast<QObject*>(window_.windowHandle()))
            AfterSequence([this] { window_.close(); });
        break;
    case QEvent::Shortcut:
        // A menu entry's key: the entries held are disabled and refuse it, Exit waits for the end.
        if (qobject_cast<QAction*>(watched))
            return false;
        break;
    case QEvent::Timer:
        // Qt clicks a button pressed through the accessibility interface from a timer.
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isDown()) {
            HoldOffClick(*button, event);
            return true;
        }
        return false;
    default:
        break;
    }
    if (IsUserInput(event->type())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The click ends as the button's own (it comes up again), but nobody hears of it and every button
// it changed is put back: the press is refused as a mouse click would be.
void ActionGate::HoldOffClick(QAbstractButton& button, QEvent* event)
{
    const QList<QAbstractButton*> buttons = ButtonsChangedWith(button);
    std::vector<bool> checked;
    std::vector<QSignalBlocker> silenced;
    silenced.reserve(static_cast<std::size_t>(buttons.size()) + 1);
    for (QAbstractButton* changed : buttons) {
        checked.push_back(changed->isChecked());
        silenced.emplace_back(changed);
    }
    if (button.group())
        silenced.emplace_back(button.group());
    static_cast<QObject&>(button).event(event);
    PutBack(button, buttons, checked);
}

}  // namespace qz5::common
