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
      thread_([this] { Execute(); })
{
}

ReceiveThread::~ReceiveThread()
{
    Terminate();
    thread_.join();
}

void ReceiveThread::Execute()
{
    char piece[kPieceSize];
    while (!terminated_) {
        std::size_t count = 0;
        {
            std::lock_guard guard(lock_);
            count = port_->Read(piece, kPieceSize);
        }
        if (count == 0 && port_->LineDown() && !terminated_) {
            if (lineLost_)
                lineLost_();
            break;
        }
        if (count == 0 || terminated_)
            continue;
        // A zero byte ends the text, as it ends a C string on the unit's side.
        const std::size_t textLength = strnlen(piece, count);
        if (textLength > 0)
            deliver_(std::string(piece, textLength));
    }
    ended_ = true;
}

}  // namespace qz5::link
