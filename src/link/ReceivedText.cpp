#include "link/ReceivedText.h"

namespace qz5::link {

// Each byte is looked at once: a device that sends no line end costs no more per byte than one
// that does.
std::vector<std::string> ReceivedTextAssembler::Append(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const bool lineFeedOfLastCr = lastPieceEndedInCr_ && bytes.front() == '\n';
    lastPieceEndedInCr_ = bytes.back() == '\r';
    if (lineFeedOfLastCr && splitCrLf_ == SplitCrLf::OneLineEnd)
        bytes.remove_prefix(1);
    std::vector<std::string> lines;
    const auto endLine = [&] {
        lines.push_back(std::move(pending_));
        pending_.clear();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;  // CR LF is one line end, at its LF
        if (byte == '\r' || byte == '\n') {
            endLine();
            continue;
        }
        pending_ += byte;
        if (pending_.size() == longestLine_)
            endLine();
    }
    return lines;
}

}  // namespace qz5::link
