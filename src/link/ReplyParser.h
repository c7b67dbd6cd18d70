#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz5::link {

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

using ReportPairs = std::vector<std::pair<std::string, std::string>>;

// The key/value lines of one answer of the unit, in order, cut as the query cuts them.
ReportPairs PairsOfAnswer(std::string_view answer);

// The value of a key (compared in lower case) in a report, or nothing.
const std::string* ValueOf(const ReportPairs& pairs, std::string_view lowerCaseKey);

// The product code an identity answer gives, or the empty text.
std::string ProductCodeOf(std::string_view identity);

// The serial number an identity answer gives, or the empty text.
std::string SerialNumberOf(std::string_view identity);

}  // namespace qz5::link
