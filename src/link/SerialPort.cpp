#include "link/SerialPort.h"

#include "link/LineRate.h"
#include "link/SerialPortCalls.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qz5::link {

namespace {

using Clock = std::chrono::steady_clock;

struct StandardRate {
    int lineRate;
    speed_t speed;
};

constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> StandardSpeed(int lineRate)
{
    for (const auto& rate : kStandardRates) {
        if (rate.lineRate == lineRate)
            return rate.speed;
    }
    return std::nullopt;
}

// Raw 8N1 with the receiver on and modem lines ignored; hardware flow control stays as it was.
bool SetLine(int fd, int lineRate)
{
    termios line{};
    if (lineRate <= 0 || ::tcgetattr(fd, &line) != 0)
        return false;
    ::cfmakeraw(&line);
    line.c_cflag &= ~CSTOPB;
    line.c_cflag |= CLOCAL | CREAD;
    const auto speed = StandardSpeed(lineRate);
    if (speed && ::cfsetspeed(&line, *speed) != 0)
        return false;
    if (::tcsetattr(fd, TCSANOW, &line) != 0)
        return false;
    return speed || SetAnyLineRate(fd, lineRate);
}

// Exclusive use: flock first, so a device someone else holds is left exactly as it was.
bool TakeExclusiveUse(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ioctl(fd, TIOCEXCL) == 0;
}

// Gives up exclusive use; a pseudo-terminal keeps the mark after the close otherwise.
void CloseDevice(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

int MillisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1'000'000));
}

enum class Wait { Ready, TimedOut, Woken, LineDown };

// Waits until fd is ready for `events`, `until` passes or the wake-up descriptor fires. fd -1
// waits on the wake-up alone.
Wait WaitFor(int fd, short events, int wakeFd, Clock::time_point until)
{
    pollfd watched[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        if (Clock::now() >= until)
            return Wait::TimedOut;
        const int ready = ::poll(watched, 2, MillisecondsUntil(until));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::LineDown;
        if (watched[1].revents != 0)
            return Wait::Woken;
        if (watched[0].revents & events)
            return Wait::Ready;
        if (watched[0].revents != 0)
            return Wait::LineDown;
    }
}

bool WouldBlock(ssize_t result)
{
    return result < 0 && (errno == EAGAIN || errno == EINTR);
}

Clock::time_point After(Clock::time_point start, int milliseconds)
{
    return start + std::chrono::milliseconds(milliseconds);
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& devicePath, int lineRate,
                                             const PortTimeouts& timeouts, OpenFailure* failure)
{
    OpenFailure ignored;
    OpenFailure& failed = failure ? *failure : ignored;
    using Step = OpenFailure::Step;
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failed = {Step::Open, errno};
        return nullptr;
    }
    const bool terminal = ::isatty(fd);
    if (!terminal || !TakeExclusiveUse(fd)) {
        failed = {terminal ? Step::ExclusiveUse : Step::NotATerminal, errno};
        ::close(fd);
        return nullptr;
    }
    if (!SetLine(fd, lineRate)) {
        failed = {Step::Rate, lineRate > 0 ? errno : EINVAL};
        CloseDevice(fd);
        return nullptr;
    }
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        failed = {Step::Open, errno};
        CloseDevice(fd);
        return nullptr;
    }
    return std::unique_ptr<SerialPort>(new SerialPort(fd, wakeFd, timeouts));
}

SerialPort::SerialPort(int fd, int wakeFd, const PortTimeouts& timeouts)
    : fd_(fd), wakeFd_(wakeFd), timeouts_(timeouts), usage_(std::make_unique<Usage>())
{
}

SerialPort::~SerialPort()
{
    Close();
}

std::size_t SerialPort::Read(char* buffer, std::size_t maxCount)
{
    const Call call(*usage_);
    if (maxCount == 0 || !call.admitted())
        return 0;
    const auto start = Clock::now();
    const auto total = After(start, timeouts_.readTotalFor(maxCount));
    const auto interval = std::chrono::milliseconds(timeouts_.readInterval);
    std::size_t count = 0;
    auto lastByte = start;
    while (count < maxCount) {
        const auto until = count == 0 ? total : std::min(total, lastByte + interval);
        const Wait wait = WaitFor(fd_, POLLIN, wakeFd_, until);
        if (wait == Wait::TimedOut || wait == Wait::Woken)
            break;
        if (wait == Wait::Ready) {
            const ssize_t got = ::read(fd_, buffer + count, maxCount - count);
            if (got > 0) {
                count += std::size_t(got);
                lastByte = Clock::now();
                continue;
            }
            if (WouldBlock(got))
                continue;
        }
        // A line that is down (hang-up, error, end of file) is silent: with nothing read, wait
        // out the read total so that no reader spins.
        lineDown_ = true;
        if (count == 0)
            WaitFor(-1, 0, wakeFd_, total);
        break;
    }
    return count;
}

std::size_t SerialPort::Write(std::string_view bytes)
{
    const Call call(*usage_);
    if (!call.admitted())
        return 0;
    const auto total = After(Clock::now(), timeouts_.writeTotalFor(bytes.size()));
    std::size_t count = 0;
    while (count < bytes.size()) {
        const ssize_t put = ::write(fd_, bytes.data() + count, bytes.size() - count);
        if (put > 0) {
            count += std::size_t(put);
            continue;
        }
        if (put < 0 && !WouldBlock(put)) {
            lineDown_ = true;
            break;
        }
        if (WaitFor(fd_, POLLOUT, wakeFd_, total) != Wait::Ready)
            break;
    }
    // The unit's reply time-outs count from when the bytes have left the line, as a write on the
    // platform its protocols were written for returns only then; the driver's buffer is not the line.
    if (count == bytes.size())
        ::tcdrain(fd_);
    return count;
}

bool SerialPort::WatchLine(std::chrono::milliseconds duration)
{
    const Call call(*usage_);
    if (!call.admitted())
        return lineDown_;
    // Asking for no event, poll() reports only a hang-up or an error of the line. A look first, as
    // a wait of no time returns before it polls.
    pollfd line{fd_, 0, 0};
    const bool downNow = ::poll(&line, 1, 0) > 0;
    if (downNow || WaitFor(fd_, 0, wakeFd_, Clock::now() + duration) == Wait::LineDown)
        lineDown_ = true;
    return lineDown_;
}

void SerialPort::Close()
{
    std::unique_lock lock(usage_->mutex);
    if (!usage_->closed) {
        usage_->closed = true;
        const std::uint64_t wake = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeFd_, &wake, sizeof wake);
    }
    usage_->idle.wait(lock, [this] { return usage_->calls == 0; });
    if (fd_ < 0)
        return;
    CloseDevice(fd_);
    ::close(wakeFd_);
    fd_ = -1;
    wakeFd_ = -1;
}

}  // namespace qz5::link
