#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz5::link {

// Turns what the receive thread reads into Output lines: CR LF, a lone CR and a lone LF each end
// a line; the unfinished last line waits for the next piece (it survives disconnects). A device
// that sends no line end at all would grow that line without bound: at kLongestLine bytes it is
// handed out as a line of its own, and the rest follows on the next.
class ReceivedTextAssembler {
public:
    static constexpr std::size_t kLongestLine = 64 * 1024;

    // Returns the lines completed by `bytes` (empty lines included), in order.
    std::vector<std::string> Append(std::string_view bytes);
    const std::string& pending() const { return pending_; }

private:
    std::string pending_;
};

}  // namespace qz5::link
