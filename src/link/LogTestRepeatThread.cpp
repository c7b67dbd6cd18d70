#include "link/LogTestRepeatThread.h"

namespace qz5::link {

LogTestRepeatThread::LogTestRepeatThread(Send send, std::chrono::milliseconds period, std::mutex& passLock)
    : send_(std::move(send)), period_(period), passLock_(passLock), thread_([this] { Execute(); })
{
}

LogTestRepeatThread::~LogTestRepeatThread()
{
    RequestStop();
    thread_.join();
}

void LogTestRepeatThread::RequestStop()
{
    {
        std::lock_guard guard(stopMutex_);
        stop_ = true;
    }
    stopRequested_.notify_all();
}

void LogTestRepeatThread::Execute()
{
    for (;;) {
        {
            std::lock_guard pass(passLock_);
            {
                std::lock_guard guard(stopMutex_);
                if (stop_)
                    break;
            }
            send_();
        }
        std::unique_lock guard(stopMutex_);
        if (stopRequested_.wait_for(guard, period_, [this] { return stop_; }))
            break;
    }
    ended_ = true;
}

}  // namespace qz5::link
