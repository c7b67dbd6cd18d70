#include "link/ReceivedHandOver.h"

namespace qz5::link {

bool ReceivedHandOver::Put(ReceivedPiece piece)
{
    std::unique_lock lock(mutex_);
    // An empty hand-over takes any piece, so a piece larger than the capacity cannot wait forever.
    taken_.wait(lock, [&] { return closed_ || pieces_.empty() || heldBytes_ + piece.bytes.size() <= capacity_; });
    if (closed_)
        return false;
    heldBytes_ += piece.bytes.size();
    pieces_.push_back(std::move(piece));
    return pieces_.size() == 1;
}

std::vector<ReceivedPiece> ReceivedHandOver::Take()
{
    std::vector<ReceivedPiece> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(pieces_);
        heldBytes_ = 0;
    }
    taken_.notify_all();
    return taken;
}

void ReceivedHandOver::Close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    taken_.notify_all();
}

}  // namespace qz5::link
