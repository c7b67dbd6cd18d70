#include "link/Link.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "link/CommandLine.h"
#include "link/LogTestRepeatThread.h"
#include "link/ReceiveThread.h"
#include "link/TransactionWorker.h"

namespace qz5::link {

namespace {
constexpr std::size_t kReplyChunkSize = 260;

std::string NormaliseReplyChunk(std::string text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;  // CR LF becomes LF
        result += char(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return result;
}
}  // namespace

Link::Link(LinkView& view, PortOpener openPort, Clock& clock)
    : view_(view),
      openPort_(std::move(openPort)),
      clock_(clock),
      worker_(std::make_unique<TransactionWorker>())
{
}

Link::~Link()
{
    // The worker finishes its job under way first: it may still use the port and the other threads.
    worker_.reset();
    {
        std::lock_guard guard(repeatMutex_);
        repeater_.reset();
    }
    ClosePort();
    std::lock_guard guard(receiverMutex_);
    receiver_.reset();
}

bool Link::OpenPort(const std::string& devicePath, std::string_view baudText, OpenFailure* failure)
{
    if (devicePath.empty()) {
        if (failure)
            *failure = {OpenFailure::Step::Open, ENOENT};
        return false;
    }
    std::shared_ptr<Port> port =
        openPort_(devicePath, LineRateForBaudText(baudText), TimeoutsForBaudText(baudText), failure);
    if (!port)
        return false;
    std::lock_guard guard(portMutex_);
    port_ = std::move(port);
    return true;
}

std::shared_ptr<Port> Link::CurrentPort() const
{
    std::lock_guard guard(portMutex_);
    return port_;
}

std::size_t Link::WritePort(std::string_view bytes)
{
    const auto port = CurrentPort();
    if (!port)
        return 0;
    std::lock_guard guard(writeMutex_);
    sessionLog_.Add(SessionLog::Direction::Sent, bytes);
    return port->Write(bytes);
}

std::size_t Link::ReadPort(char* buffer, std::size_t maxCount)
{
    const auto port = CurrentPort();
    const std::size_t count = port ? port->Read(buffer, maxCount) : 0;
    if (count > 0)
        sessionLog_.Add(SessionLog::Direction::Received, std::string_view(buffer, count));
    return count;
}

void Link::ClosePort()
{
    // The receive thread of this port must not outlive it as a reader.
    StopReceiving();
    std::shared_ptr<Port> port;
    {
        std::lock_guard guard(portMutex_);
        port.swap(port_);
    }
    if (port)
        port->Close();
}

bool Link::PortOpen() const
{
    return CurrentPort() != nullptr;
}

bool Link::PortLost() const
{
    const auto port = CurrentPort();
    return port && port->WatchLine(std::chrono::milliseconds(0));
}

void Link::Pause(std::chrono::milliseconds duration) const
{
    const auto port = CurrentPort();
    if (!port)
        clock_.SleepFor(duration);
    else
        clock_.SleepWatching(duration, [&port](std::chrono::milliseconds wait) { return port->WatchLine(wait); });
}

void Link::SetUnitAddress(std::optional<std::string> serialNumber)
{
    std::lock_guard guard(addressMutex_);
    unitAddress_ = std::move(serialNumber);
}

void Link::SendDeviceCommand(std::string_view line)
{
    const FramedCommand framed = FrameCommand(line, [this] {
        std::lock_guard guard(addressMutex_);
        return unitAddress_;
    }());
    if (echo_)
        view_.EchoLine(framed.echo);
    WritePort(framed.wire);
}

std::string Link::ReadReplyChunk()
{
    char buffer[kReplyChunkSize];
    const std::size_t count = ReadPort(buffer, kReplyChunkSize);
    return NormaliseReplyChunk(std::string(buffer, strnlen(buffer, count)));
}

void Link::StartReceiving()
{
    const auto port = CurrentPort();
    if (!port)
        return;
    std::lock_guard guard(receiverMutex_);
    // A thread asked to stop earlier has left its port by now (it was closed under its read).
    receiver_.reset();
    receiver_ = std::make_unique<ReceiveThread>(
        port, portLock_,
        [this](std::string bytes) {
            sessionLog_.Add(SessionLog::Direction::Received, bytes);
            view_.ShowReceived(std::move(bytes));
        },
        [this] { view_.LineLost(); });
}

void Link::StopReceiving()
{
    std::lock_guard guard(receiverMutex_);
    if (receiver_)
        receiver_->RequestStop();  // it is reclaimed by the next start or the link's end
}

void Link::StartLogTestRepeat(std::chrono::milliseconds period)
{
    std::lock_guard guard(repeatMutex_);
    repeater_.reset();  // the old sender ends before the new one sends, so the lines keep one rhythm
    repeater_ = std::make_unique<LogTestRepeatThread>([this] { SendDeviceCommand("Log Test\n"); }, period, clock_);
}

void Link::StopLogTestRepeat()
{
    std::lock_guard guard(repeatMutex_);
    if (repeater_)
        repeater_->RequestStop();  // it is reclaimed by the next start or the link's end
}

void Link::PostTransaction(std::function<void()> job)
{
    worker_->Post(std::move(job));
}

bool Link::TransactionsIdle() const
{
    return worker_->Idle();
}

}  // namespace qz5::link
