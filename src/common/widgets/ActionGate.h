#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <type_traits>

class QAbstractButton;
class QAction;
class QActionGroup;

namespace qz5::common {

// Decides in one place whether an action of the main window's controls may run now, and makes
// every path ask: mouse, keyboard, an accessibility press, a queued call, a timer.
// No action runs while a blocking sequence is under way (except the handlers the sequence itself
// causes on the window), once the link is stopping, while a modal window is open, or from an event
// loop nested in another action of the window. While a sequence runs the window keeps painting,
// shows the wait cursor, holds off input, and closing waits for the sequence to end.
class ActionGate : public QObject {
    Q_OBJECT
public:
    // The menu entries that `heldActions` names are disabled while a sequence runs, so Qt itself
    // refuses them by every path, also those whose handlers live elsewhere.
    ActionGate(QWidget& window, const QList<QAction*>& heldActions);
    ~ActionGate() override;

    bool MayAct() const;

    // Runs `handler` as an action of the window when one may run now; otherwise drops it.
    void Act(const std::function<void()>& handler);

    // Connects a control's signal to its handler through Act. The handler takes the signal's
    // arguments or none; a member function runs on `receiver`.
    template <typename Sender, typename Signal, typename Receiver, typename Handler>
    QMetaObject::Connection Connect(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
    {
        return QObject::connect(sender, signal, receiver, [this, receiver, handler](auto&&... args) -> void {
            Act([&] { Call(receiver, handler, args...); });
        });
    }

    // A blocking sequence starts or ends; sequences may overlap (a lost line queues behind one).
    void Hold();
    void Release();
    bool Held() const { return holds_ > 0; }
    // Runs a change that the sequence under way makes on the window: the handlers it causes (a
    // report value shown in a control) are the sequence's own and run.
    void RunSequenceChange(const std::function<void()>& change);
    // Runs `request` now, or once the sequence under way has ended; the latest request wins.
    void AfterSequence(std::function<void()> request);
    // The link is stopping: no action runs from now on.
    void Stop() { stopped_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Receiver, typename Handler, typename... Args>
    static void Call(Receiver* receiver, const Handler& handler, Args&&... args)
    {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            if constexpr (std::is_invocable_v<Handler, Receiver*, Args...>)
                (receiver->*handler)(std::forward<Args>(args)...);
            else
                (receiver->*handler)();
        } else if constexpr (std::is_invocable_v<const Handler&, Args...>) {
            handler(std::forward<Args>(args)...);
        } else {
            handler();
        }
    }

    static int LoopLevel();
    bool ReenteredFromNestedLoop() const;
    void HoldOffClick(QAbstractButton& button, QEvent* event);

    QWidget& window_;
    QActionGroup* heldActions_;
    int holds_ = 0;
    bool stopped_ = false;
    std::optional<int> sequenceChangeLevel_;  // the event loop level of the sequence's change
    std::optional<int> actingLevel_;          // the event loop level of the action running
    std::function<void()> afterSequence_;
};

}  // namespace qz5::common
