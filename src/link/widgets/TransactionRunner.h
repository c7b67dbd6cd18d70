#pragma once

#include <QObject>
#include <functional>

namespace qz5::common {
class ActionGate;
}

namespace qz5::link {

class Link;
class ConnectView;

// The one way any part of the program runs a blocking sequence on the unit (connect, Get Info,
// Defaults, the clock read, the flash clear, a backup compared with the unit): the sequence runs on
// the link's transaction worker, one at a time, while the window keeps painting but takes no input;
// what it changes in the window runs on the window thread, each change finished before the
// sequence goes on. Made, used and ended on the window thread; jobs run on the transaction worker.
class TransactionRunner : public QObject {
    Q_OBJECT
public:
    // A sequence, given the link and the window side of the link's sequences.
    using Job = std::function<void(Link&, ConnectView&)>;

    TransactionRunner(Link& link, ConnectView& window, common::ActionGate& gate);

    // Runs `job` only when the window's gate lets an action run (no other sequence is under way).
    void RunTransaction(Job job);
    // Queues `job` behind a sequence under way, whatever the gate says: for what the link itself
    // must do (close a line that has gone). Input stays held off until both have ended.
    void QueueTransaction(Job job);
    // Runs `change` on the window thread and returns once it is done (at once on that thread).
    void RunOnWindow(const std::function<void()>& change);
    // A sequence is under way or queued.
    bool Busy() const;
    // Serves the window thread until no sequence is under way or queued: one may be waiting for it.
    void FinishSequences();

signals:
    void TransactionFinished();

private:
    Link& link_;
    ConnectView& window_;
    common::ActionGate& gate_;
};

}  // namespace qz5::link
