#include "firmware/TProThread.h"

#include "firmware/ProgrammingMessages.h"

#include <cstring>

namespace qz5::firmware {
namespace {

constexpr std::string_view kWake = "A";
constexpr std::string_view kAwake = "OK";
constexpr std::string_view kDownloadRequest = "Download Request\r";
constexpr std::string_view kReadyForData = "DATA";
constexpr std::size_t kReplyBytes = 64;
constexpr std::size_t kWakeAnswerBytes = 3;
constexpr std::size_t kVerdictBytes = 2;
constexpr int kErasingRecords = 3;  // the unit erases its memory while it takes the first records

bool StartsWith(const char* reply, std::size_t count, std::string_view text)
{
    return count >= text.size() && std::memcmp(reply, text.data(), text.size()) == 0;
}

}  // namespace

TProThread::TProThread(std::optional<std::string> devicePath, std::shared_ptr<const RecordList> records,
                       ProgrammingView& view, ProgrammingLine line)
    : devicePath_(std::move(devicePath)), records_(std::move(records)), view_(view),
      line_(std::move(line)), thread_([this](std::stop_token stop) { Execute(std::move(stop)); })
{
}

void TProThread::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

void TProThread::Execute(std::stop_token stop)
{
    stop_ = std::move(stop);
    link::OpenFailure failure;
    if (auto port = OpenLine(failure)) {
        Handshake(*port);
        if (RequestDownload(*port) && SendRecords(*port))
            ReportStatus(status::kSuccess);
        if (port->LineDown())
            view_.ReportLineLost();
    } else {
        ReportError(error::kPortNotOpened);
        view_.ReportPortProblem(devicePath_ ? std::optional(failure) : std::nullopt);
    }
    if (Terminated())
        ReportError(error::kTerminated);
    ended_ = true;
    view_.RunEnded();
}

std::unique_ptr<link::Port> TProThread::OpenLine(link::OpenFailure& failure) const
{
    if (!devicePath_)
        return nullptr;
    return line_.openPort(*devicePath_, line_.lineRate, line_.timeouts, &failure);
}

// "A" goes out after every short read until the unit answers "OK": about every 40 ms while the
// unit is still off. Only a stop request ends the wait otherwise.
void TProThread::Handshake(link::Port& port)
{
    ReportStatus(status::kHandshaking);
    char reply[kReplyBytes];
    std::size_t count = 0;
    while (!Terminated() && !port.LineDown() && !StartsWith(reply, count, kAwake)) {
        port.Write(kWake);
        count = port.Read(reply, kWakeAnswerBytes);
    }
}

// Runs after a stopped handshake too: the unit may be awake by then.
bool TProThread::RequestDownload(link::Port& port)
{
    char reply[kReplyBytes];
    port.Read(reply, kReplyBytes);  // whatever followed "OK"
    port.Write(kDownloadRequest);
    const std::size_t count = port.Read(reply, kReplyBytes);
    if (count < kReadyForData.size()) {
        ReportError(error::kNoRequestAnswer);
        return false;
    }
    if (!StartsWith(reply, count, kReadyForData)) {
        ReportError(error::kNoDataAnswer);
        return false;
    }
    return true;
}

// True when every record was sent and accepted, or the run was stopped between records.
bool TProThread::SendRecords(link::Port& port)
{
    ReportStatus(status::kDownloading);
    std::size_t next = 0;
    while (next < records_->size() && !Terminated()) {
        ++recordNumber_;
        ReportProgress();
        const std::string_view record = (*records_)[next];
        if (port.Write(record) < record.size()) {
            ReportError(error::kRecordNotWritten);
            return false;
        }
        char verdict[kVerdictBytes];
        if (ReadVerdict(port, verdict) < kVerdictBytes) {
            if (Terminated())
                return true;
            ReportError(error::kNoVerdict);
            return false;
        }
        switch (verdict[0]) {
        case 'y':
        case 'Y':
            ++next;
            break;
        case 'r':
        case 'R':
            --recordNumber_;
            ++retryCount_;
            break;
        case 'n':
        case 'N':
            ReportError(error::kRecordRejected);
            return false;
        default:
            ReportError(error::kInvalidVerdict);
            return false;
        }
    }
    return true;
}

// While the unit erases (the first records) its verdict may take up to about two minutes: the
// read is repeated with a pause, and the user sees "Erasing" meanwhile.
std::size_t TProThread::ReadVerdict(link::Port& port, char* verdict)
{
    std::size_t count = port.Read(verdict, kVerdictBytes);
    if (recordNumber_ > kErasingRecords)
        return count;
    if (count < kVerdictBytes)
        ReportStatus(status::kErasing);
    for (int polls = 0; count < kVerdictBytes && polls < line_.erasePolls && !Terminated() && !port.LineDown();
         ++polls) {
        count = port.Read(verdict, kVerdictBytes);
        Pause(line_.erasePollPause);
    }
    if (count == kVerdictBytes)
        ReportStatus(status::kDownloading);
    return count;
}

void TProThread::Pause(std::chrono::milliseconds length) const
{
    line_.clock->SleepFor(length);
}

}  // namespace qz5::firmware
