#include "FirmwareLoader.h"

namespace qz5::sim {
namespace {

constexpr char kWake = 'A';
constexpr std::string_view kDownloadRequest = "Download Request";

}  // namespace

std::vector<LoaderReply> FirmwareLoader::Receive(std::string_view bytes)
{
    std::vector<LoaderReply> replies;
    for (const char byte : bytes)
        ReceiveByte(byte, replies);
    return replies;
}

// Records start with "S": an "A" at the start of a line wakes the loader, also anew, as when a
// download is started over; every one is answered.
void FirmwareLoader::ReceiveByte(char byte, std::vector<LoaderReply>& replies)
{
    if (!script_.switchedOn)
        return;
    if (byte == kWake && line_.empty()) {
        phase_ = Phase::Awake;
        replies.push_back(script_.wakeAnswer);
        return;
    }
    if (phase_ == Phase::Asleep)
        return;
    line_ += byte;
    if (byte == '\r')
        EndLine(replies);
}

void FirmwareLoader::EndLine(std::vector<LoaderReply>& replies)
{
    std::string line = std::move(line_);
    line_.clear();
    if (phase_ == Phase::Awake) {
        if (line.substr(0, line.size() - 1) == kDownloadRequest) {
            phase_ = Phase::TakingRecords;
            replies.push_back(script_.requestAnswer);
        }
        return;
    }
    records_.push_back(std::move(line));
    const auto own = script_.verdicts.find(records_.size());
    replies.push_back(own == script_.verdicts.end() ? script_.verdict : own->second);
}

}  // namespace qz5::sim
