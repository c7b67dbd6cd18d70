#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz5::link {

// Turns what the receive thread reads into lines: CR LF, a lone CR and a lone LF each end a line;
// the unfinished last line waits for the next piece (it survives disconnects). A device that sends
// no line end at all would grow that line without bound: at the longest line's length it is handed
// out as a line of its own, and the rest follows on the next.
class ReceivedTextAssembler {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;
    // The Output pane lays out each line whole, and one of 64 KiB holds the window for a third of a
    // second: it cuts lines far shorter, still some thirty times its width.
    static constexpr std::size_t kLongestShownLine = 1024;

    // Where a CR ends one piece and an LF starts the next.
    enum class SplitCrLf {
        TwoLineEnds,  // the Output pane: each piece is turned into lines on its own
        OneLineEnd,   // the session log: the lines as they were on the wire
    };

    explicit ReceivedTextAssembler(SplitCrLf splitCrLf = SplitCrLf::TwoLineEnds, std::size_t longestLine = kLongestLine)
        : splitCrLf_(splitCrLf), longestLine_(longestLine)
    {
    }

    // Returns the lines completed by `bytes` (empty lines included), in order.
    std::vector<std::string> Append(std::string_view bytes);
    const std::string& pending() const { return pending_; }

private:
    SplitCrLf splitCrLf_;
    std::size_t longestLine_;
    std::string pending_;
    bool lastPieceEndedInCr_ = false;
};

}  // namespace qz5::link
