#include "link/ReplyParser.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "common/LowerCase.h"

namespace qz5::link {
namespace {

struct LineEnd {
    std::size_t position;
    std::size_t width;  // 1 for a lone CR or LF, 2 for CR LF or LF CR
};

// The earliest CR or LF ends the line; when the other of the two follows it directly, the pair
// is one line end.
std::optional<LineEnd> FindLineEnd(std::string_view text)
{
    const std::size_t position = text.find_first_of("\r\n");
    if (position == std::string_view::npos) {
        return std::nullopt;
    }
    const char partner = text[position] == '\r' ? '\n' : '\r';
    const bool paired = position + 1 < text.size() && text[position + 1] == partner;
    // For "ab\r\ncd" the end is at 2 with width 2; for "ab\n\ncd" the second LF is no partner, so
    // each LF ends a line and the second line is empty.
    return LineEnd{position, paired ? 2u : 1u};
}

bool StartsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

bool SplitAt(std::string_view line, std::string_view separator, ReplySink& sink)
{
    const std::size_t at = line.find(separator);
    if (at == std::string_view::npos) {
        return false;
    }
    sink.KeyValue(std::string(line.substr(0, at)), std::string(line.substr(at + separator.size())));
    return true;
}

void ClassifyLine(std::string_view line, ReplySink& sink)
{
    // The two-space separator goes first, so a value never starts with the second space.
    if (SplitAt(line, ":  ", sink) || SplitAt(line, ": ", sink)) {
        return;
    }
    // Separator lines and OK or REJECT status lines are dropped without reaching the sink.
    if (StartsWith(line, "--") || StartsWith(line, "OK") || StartsWith(line, "REJECT")) {
        return;
    }
    if (StartsWith(line, "Copyright")) {
        sink.CopyrightLine(std::string(line));
    } else if (!line.empty()) {
        sink.UnrecognisedLine(std::string(line));
    }
}

}  // namespace

std::size_t ParseReply(char* buffer, std::size_t length, ReplySink& sink)
{
    std::string_view rest(buffer, length);
    while (const std::optional<LineEnd> end = FindLineEnd(rest)) {
        ClassifyLine(rest.substr(0, end->position), sink);
        rest.remove_prefix(end->position + end->width);
    }
    // memmove, since the rest can overlap its old place; the zero at rest.size() relies on the
    // length + 1 room the caller keeps.
    std::memmove(buffer, rest.data(), rest.size());
    buffer[rest.size()] = '\0';
    return rest.size();
}

namespace {

class PairCollector : public ReplySink {
public:
    void KeyValue(const std::string& key, const std::string& value) override { pairs.emplace_back(key, value); }
    void CopyrightLine(const std::string&) override {}
    void UnrecognisedLine(const std::string&) override {}

    ReportPairs pairs;
};

std::string IdentityValue(std::string_view identity, std::string_view lowerCaseKey)
{
    const ReportPairs pairs = PairsOfAnswer(identity);
    const std::string* value = ValueOf(pairs, lowerCaseKey);
    return value ? *value : std::string();
}

}  // namespace

ReportPairs PairsOfAnswer(std::string_view answer)
{
    std::string buffer(answer);
    // The added zero gives ParseReply its length + 1 room; a last line with no line end stays in
    // the rest and yields no pair.
    buffer.push_back('\0');
    PairCollector collector;
    ParseReply(buffer.data(), answer.size(), collector);
    return std::move(collector.pairs);
}

const std::string* ValueOf(const ReportPairs& pairs, std::string_view lowerCaseKey)
{
    // The first matching key wins, so a later duplicate is never found.
    for (const auto& [key, value] : pairs)
        if (common::LowerCase(key) == lowerCaseKey)
            return &value;
    return nullptr;
}

std::string ProductCodeOf(std::string_view identity)
{
    return IdentityValue(identity, "product code");
}

std::string SerialNumberOf(std::string_view identity)
{
    return IdentityValue(identity, "serial number");
}

}  // namespace qz5::link
