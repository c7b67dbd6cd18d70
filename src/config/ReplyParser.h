#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz5::config {

// Receives the classified lines of a reply, in the order of the lines.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    // A line holding ":  " or ": ": the text before the first such separator and the text after it.
    virtual void KeyValue(const std::string& key, const std::string& value) = 0;
    // A line beginning with "Copyright" (and holding no key/value separator), whole.
    virtual void CopyrightLine(const std::string& line) = 0;
    // A non-empty line that fits no other rule (shown to engineers as "ERR=" + line).
    virtual void UnrecognisedLine(const std::string& line) = 0;
};

// Consumes every complete line among the first `length` bytes of `buffer`, hands each to `sink`,
// moves the unfinished rest to the start of the buffer followed by a zero byte, and returns the
// rest's length. Line ends: CR LF and LF CR count as one, a lone CR or LF as one. The buffer must
// have room for length + 1 bytes.
std::size_t ParseReply(char* buffer, std::size_t length, ReplySink& sink);

}  // namespace qz5::config
