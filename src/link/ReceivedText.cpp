#include "link/ReceivedText.h"

namespace qz5::link {
namespace {

// CR LF becomes LF, then every CR left becomes LF.
std::string WithLineFeedsOnly(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crBeforeLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (!crBeforeLf) {
            result += text[i] == '\r' ? '\n' : text[i];
        }
    }
    return result;
}

}  // namespace

std::vector<std::string> ReceivedTextAssembler::Append(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const bool lineFeedOfLastCr = lastPieceEndedInCr_ && bytes.front() == '\n';
    lastPieceEndedInCr_ = bytes.back() == '\r';
    if (lineFeedOfLastCr && splitCrLf_ == SplitCrLf::OneLineEnd)
        bytes.remove_prefix(1);
    const std::string text = WithLineFeedsOnly(pending_ + std::string(bytes));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (; text.size() - start >= kLongestLine; start += kLongestLine)
        lines.push_back(text.substr(start, kLongestLine));
    pending_ = text.substr(start);
    return lines;
}

}  // namespace qz5::link
