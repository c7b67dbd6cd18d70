#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace qz5::link {

// A piece the receive thread read, with the time it was read.
struct ReceivedPiece {
    std::chrono::system_clock::time_point time;
    std::string bytes;
};

// Carries the receive thread's pieces to the window. The window takes every piece held at once; a
// piece that finds the hand-over full waits until the window has taken, so memory and the window's
// backlog stay bounded however fast the device sends. Pieces keep their boundaries: the window
// turns them into lines one by one, exactly as if each had been handed over alone.
class ReceivedHandOver {
public:
    explicit ReceivedHandOver(std::size_t capacityBytes) : capacity_(capacityBytes) {}

    // Any thread but the window's. Returns true when the window has to be asked to take: the piece
    // is the first since the last take. A closed hand-over drops the piece and returns false.
    bool Put(ReceivedPiece piece);
    // The window: every piece held, oldest first; wakes a waiting Put.
    std::vector<ReceivedPiece> Take();
    // Ends every wait for good: from now on pieces are dropped.
    void Close();

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable taken_;
    std::vector<ReceivedPiece> pieces_;
    std::size_t heldBytes_ = 0;
    bool closed_ = false;
};

}  // namespace qz5::link
