#include "FloodingDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace qz5::testsupport {

namespace {

// How often a writer waiting for room on the line looks whether it is to stop.
constexpr int kStopCheckMs = 50;

}  // namespace

FloodingDevice::FloodingDevice() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
{
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal for the flooding device");
    path_ = ::ptsname(master_);
    // Writes wait in poll(), so that a flood into a full line can still be stopped.
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
}

FloodingDevice::~FloodingDevice()
{
    Stop();
    ::close(master_);
}

bool FloodingDevice::Write(std::string_view bytes)
{
    while (!bytes.empty() && !stop_) {
        const ssize_t count = ::write(master_, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(std::size_t(count));
            written_ += std::size_t(count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd room{master_, POLLOUT, 0};
        ::poll(&room, 1, kStopCheckMs);
    }
    return bytes.empty();
}

void FloodingDevice::Start(std::function<std::string(long)> lineOf, long count)
{
    writer_ = std::thread([this, lineOf = std::move(lineOf), count] {
        for (long number = 1; number <= count && Write(lineOf(number)); ++number) {
        }
        done_ = true;
    });
}

void FloodingDevice::Stop()
{
    stop_ = true;
    if (writer_.joinable())
        writer_.join();
}

}  // namespace qz5::testsupport
