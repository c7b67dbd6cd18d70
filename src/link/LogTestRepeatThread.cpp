/*
 * Runs send_ on its own thread, once at start and then after each period, until the stop token is
 * set or clock_.SleepFor returns false.
 */
#include "link/LogTestRepeatThread.h"

namespace qz5::link {

LogTestRepeatThread::LogTestRepeatThread(Send send, std::chrono::milliseconds period, Clock& clock)
    : send_(std::move(send)), period_(period), clock_(clock),
      thread_([this](std::stop_token stop) { Execute(stop); })
{
}

void LogTestRepeatThread::Execute(const std::stop_token& stop)
{
    do {
        // A stop requested during the last sleep ends the loop before another send.
        if (stop.stop_requested())
            return;
        send_();
    } while (clock_.SleepFor(period_, stop));
}

}  // namespace qz5::link
