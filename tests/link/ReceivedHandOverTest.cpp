/*
 * Checks the bounded queue that carries received pieces from a sending thread to the window. Put
 * returns true only when it finds the hand-over empty, which is the sender's cue to ask the window
 * to take, and Take drains every piece in the order it was put. A Put that would exceed the byte
 * capacity blocks until Take empties the queue, unless the piece goes into an empty hand-over.
 * Close wakes a blocked sender and makes every later Put return false.
 */
#include "link/ReceivedHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qz5::link {
namespace {

using namespace std::chrono_literals;

ReceivedPiece Piece(std::string bytes)
{
    return {std::chrono::system_clock::now(), std::move(bytes)};
}

std::vector<std::string> BytesOf(const std::vector<ReceivedPiece>& pieces)
{
    std::vector<std::string> bytes;
    for (const ReceivedPiece& piece : pieces)
        bytes.push_back(piece.bytes);
    return bytes;
}

TEST(ReceivedHandOver, AsksTheWindowOnceAndHandsOverEveryPieceInOrderWithItsBoundaries)
{
    ReceivedHandOver handOver(1024);
    // Only this first Put finds the hand-over empty. The two after it return false, even the empty
    // piece, until a Take.
    EXPECT_TRUE(handOver.Put(Piece("12\r\n34\r")));
    EXPECT_FALSE(handOver.Put(Piece("\n56")));
    EXPECT_FALSE(handOver.Put(Piece("")));
    EXPECT_EQ(BytesOf(handOver.Take()), (std::vector<std::string>{"12\r\n34\r", "\n56", ""}));
    // A Take leaves the hand-over empty, so the next Put returns true again.
    EXPECT_TRUE(handOver.Take().empty());
    EXPECT_TRUE(handOver.Put(Piece("7")));
}

// The sender waits while the window is behind, and goes on once it has taken.
TEST(ReceivedHandOver, AFullHandOverHoldsTheSenderUntilTheWindowTakes)
{
    ReceivedHandOver handOver(10);
    ASSERT_TRUE(handOver.Put(Piece("12345678")));
    std::atomic<bool> put{false};
    std::thread sender([&] {
        handOver.Put(Piece("abcdefgh"));
        put = true;
    });
    // The sleep gives the sender time to block. It shows only that Put had not returned by then,
    // not that it never would.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(put) << "18 bytes would exceed the 10 the hand-over holds";

    EXPECT_EQ(BytesOf(handOver.Take()), (std::vector<std::string>{"12345678"}));
    sender.join();
    EXPECT_EQ(BytesOf(handOver.Take()), (std::vector<std::string>{"abcdefgh"}));
}

TEST(ReceivedHandOver, APieceLargerThanTheCapacityPassesAnEmptyHandOver)
{
    ReceivedHandOver handOver(4);
    EXPECT_TRUE(handOver.Put(Piece(std::string(64, 'x'))));
    EXPECT_EQ(handOver.Take().front().bytes.size(), 64u);
}

TEST(ReceivedHandOver, CloseReleasesAWaitingSenderAndDropsWhatComesAfter)
{
    ReceivedHandOver handOver(4);
    ASSERT_TRUE(handOver.Put(Piece("full")));
    std::atomic<bool> accepted{true};
    // This Put blocks on the full hand-over. Close must wake it and make it return false. Its
    // piece is dropped, while "full" stays to be taken.
    std::thread sender([&] { accepted = handOver.Put(Piece("more")); });
    std::this_thread::sleep_for(20ms);
    handOver.Close();
    sender.join();
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(handOver.Put(Piece("late")));
    EXPECT_EQ(BytesOf(handOver.Take()), (std::vector<std::string>{"full"}));
}

}  // namespace
}  // namespace qz5::link
