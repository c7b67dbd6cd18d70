/*
 * Runs the receive loop on the thread's own stop token: each pass reads up to 64 bytes under the
 * port lock, then, with the lock released, either reports a lost line and ends or delivers the
 * text before the first zero byte.
 */
#include "link/ReceiveThread.h"

#include <cstring>
#include <mutex>

#include "link/Port.h"

namespace qz5::link {

namespace {
constexpr std::size_t kPieceSize = 64;
}

ReceiveThread::ReceiveThread(std::shared_ptr<Port> port, PortLock& lock, Deliver deliver,
                             std::function<void()> lineLost)
    : port_(std::move(port)),
      lock_(lock),
      deliver_(std::move(deliver)),
      lineLost_(std::move(lineLost)),
      thread_([this](std::stop_token stop) { Execute(stop); })
{
}

void ReceiveThread::Execute(const std::stop_token& stop)
{
    char piece[kPieceSize];
    while (!stop.stop_requested()) {
        std::size_t count = 0;
        {
            std::lock_guard guard(lock_);
            count = port_->Read(piece, kPieceSize);
        }
        // Only an empty read on a line that is down counts as lost; once a stop is asked, the same
        // case falls through and ends quietly at the loop test.
        if (count == 0 && port_->LineDown() && !stop.stop_requested()) {
            if (lineLost_)
                lineLost_();
            return;
        }
        if (count == 0 || stop.stop_requested())
            continue;
        // A zero byte ends the text, as it ends a C string on the unit's side.
        const std::size_t textLength = strnlen(piece, count);
        if (textLength > 0)
            deliver_(std::string(piece, textLength));
    }
}

}  // namespace qz5::link
