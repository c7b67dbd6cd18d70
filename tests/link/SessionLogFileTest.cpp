// The session log written to a file while the traffic happens.

#include "link/SessionLogFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "link/SessionLog.h"

namespace qz5::link {
namespace {

using namespace std::chrono_literals;
using Direction = SessionLog::Direction;

// Reads the whole file as it is at this moment. A missing file reads as empty.
std::string FileText(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Waits for the file's thread to have written `expected`; the file stays open meanwhile.
bool FileHolds(const std::string& path, const std::string& expected)
{
    // The file is written on its own thread, so this polls every 5 ms for up to 10 s. The last
    // comparison reports the final state.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (FileText(path) != expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return FileText(path) == expected;
}

TEST(SessionLogFile, EachLineIsInTheFileOnceItsLineEndHasPassedWhileTheLogGoesOn)
{
    const std::string path = ::testing::TempDir() + "/traffic.log";
    const SessionLog::Time morning{std::chrono::milliseconds(1'797'154'867'250)};
    SessionLog log;
    // This line is added before any file is attached, so it must not appear in the file.
    log.Add(Direction::Received, "before\r\n", morning);
    std::string why;
    // Open reports an open failure through why. The callback reports a later write failure, which
    // this test does not expect.
    auto file = SessionLogFile::Open(path, [](const std::string&) { FAIL() << "no write fails"; }, why);
    ASSERT_NE(file, nullptr) << why;
    log.LogToFile(std::move(file));

    log.Add(Direction::Sent, "Get ID?\n", morning);
    log.Add(Direction::Received, "Speed 45\r", morning);
    // This piece completes "Speed 45", but "unfinished" has no line end yet, so only two lines
    // reach the file.
    log.Add(Direction::Received, "\nunfinished", morning);
    EXPECT_TRUE(FileHolds(path, "2026-12-13T09:41:07.250Z TX Get ID?\n"
                                "2026-12-13T09:41:07.250Z RX Speed 45\n"));

    // Detaching the file stops the writing: neither the end of "unfinished" nor "after" reaches
    // it.
    log.LogToFile(nullptr);
    log.Add(Direction::Received, "\r\nafter\r\n", morning);
    EXPECT_EQ(FileText(path), "2026-12-13T09:41:07.250Z TX Get ID?\n"
                              "2026-12-13T09:41:07.250Z RX Speed 45\n");
}

// A full disk: the logging stops and says why, once; the log in memory goes on.
TEST(SessionLogFile, AWriteThatFailsStopsTheLoggingAndSaysWhyOnce)
{
    std::mutex mutex;
    std::condition_variable told;
    std::vector<std::string> failures;
    std::string why;
    auto file = SessionLogFile::Open(
        "/dev/full",
        [&](const std::string& reason) {
            std::lock_guard guard(mutex);
            failures.push_back(reason);
            told.notify_all();
        },
        why);
    ASSERT_NE(file, nullptr) << why;
    SessionLog log;
    log.LogToFile(std::move(file));
    for (int line = 0; line < 100; ++line)
        log.Add(Direction::Received, "Speed 45\r\n");

    std::unique_lock guard(mutex);
    // The callback runs on another thread, hence the wait with a 10 s limit. Exactly one reason is
    // expected, although 100 lines were added.
    ASSERT_TRUE(told.wait_for(guard, 10s, [&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<std::string>{"Logging the session to /dev/full stopped: No space left on device."});
    guard.unlock();
    log.LogToFile(nullptr);
    // The log in memory keeps every line while the file fails.
    EXPECT_EQ(log.LineCount(), 100u);
}

TEST(SessionLogFile, AFileThatCannotBeMadeIsNamedWithTheReason)
{
    std::string why;
    // No callback is needed, since nothing is written when the open itself fails. why names the
    // path and the system's reason.
    EXPECT_EQ(SessionLogFile::Open("/no/such/folder/traffic.log", {}, why), nullptr);
    EXPECT_EQ(why, "Unable to log the session to /no/such/folder/traffic.log: No such file or directory.");
}

}  // namespace
}  // namespace qz5::link
