// The acknowledge answer must come in the last read: a peer on a pseudo-terminal that answers the
// stop request with "OK" and the acknowledge request with nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "LinkTestSupport.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::test {
namespace {

// Answers the first "STOP\r" with "OK\r\n" and stays silent after that.
class OkOnlyToTheFirstStop {
public:
    OkOnlyToTheFirstStop()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(grantpt(master_), 0);
        EXPECT_EQ(unlockpt(master_), 0);
        path_ = ptsname(master_);
        // Held open so the master never reads as hung up between the program's opens.
        holder_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OkOnlyToTheFirstStop()
    {
        stop_ = true;
        thread_.join();
        close(holder_);
        close(master_);
    }
    const std::string& path() const { return path_; }
    std::string received() const
    {
        std::lock_guard guard(mutex_);
        return received_;
    }

private:
    void Serve()
    {
        bool answered = false;
        while (!stop_) {
            pollfd waiting{master_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0 || !(waiting.revents & POLLIN))
                continue;
            char bytes[256];
            const ssize_t count = read(master_, bytes, sizeof bytes);
            if (count <= 0)
                continue;
            std::lock_guard guard(mutex_);
            received_.append(bytes, std::size_t(count));
            if (!answered && received_.find("STOP\r") != std::string::npos) {
                answered = true;
                EXPECT_EQ(write(master_, "OK\r\n", 4), 4);
            }
        }
    }

    int master_ = -1;
    int holder_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

TEST(Handshake, AnOkLeftOverFromTheStopLoopDoesNotCount)
{
    OkOnlyToTheFirstStop peer;
    RecordingView view;
    link::Link link(view);

    EXPECT_FALSE(link::Connect(link, view, {peer.path(), "115200", false}));
    EXPECT_EQ(peer.received(), "STOP\rOK\r") << "one stop: the OK answer was read, then a silent read";
    EXPECT_TRUE(view.Has("unable to connect"));
}

}  // namespace
}  // namespace qz5::test
