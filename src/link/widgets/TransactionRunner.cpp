/*
 * Runs jobs on the link's transaction worker while the gate is held, and brings window changes
 * back to the window thread.
 */
#include "link/widgets/TransactionRunner.h"

#include <QCoreApplication>
#include <QThread>

#include "common/widgets/ActionGate.h"
#include "link/Link.h"

namespace qz5::link {

TransactionRunner::TransactionRunner(Link& link, ConnectView& window, common::ActionGate& gate)
    : link_(link), window_(window), gate_(gate)
{
}

void TransactionRunner::RunTransaction(Job job)
{
    if (gate_.MayAct())
        QueueTransaction(std::move(job));
}

void TransactionRunner::QueueTransaction(Job job)
{
    // Held before the post and released by a call queued back to the window thread after the job,
    // so Busy stays true until then.
    gate_.Hold();
    link_.PostTransaction([this, job = std::move(job)] {
        job(link_, window_);
        QMetaObject::invokeMethod(
            this,
            [this] {
                gate_.Release();
                emit TransactionFinished();
            },
            Qt::QueuedConnection);
    });
}

void TransactionRunner::RunOnWindow(const std::function<void()>& change)
{
    if (QThread::currentThread() == thread())
        change();
    else
        QMetaObject::invokeMethod(
            this, [this, &change] { gate_.RunSequenceChange(change); }, Qt::BlockingQueuedConnection);
}

bool TransactionRunner::Busy() const
{
    return gate_.Held();
}

void TransactionRunner::FinishSequences()
{
    while (!link_.TransactionsIdle()) {
        // Serving events lets a worker blocked in RunOnWindow, and the queued releases, finish.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

}  // namespace qz5::link
