#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qz5::settings {

// A value of an INI file, read as QSettings reads it: plain text, a list (unquoted commas or
// semicolons), or something else ("@ByteArray(...)", "@Variant(...)").
struct IniValue {
    enum class Kind { Text, List, Other };
    Kind kind = Kind::Text;
    std::string text;  // a list's items joined by ","
    int line = 0;      // counted from 1
    bool operator==(const IniValue&) const = default;
};

// Where a file stops being an INI file, and why.
struct IniProblem {
    int line = 0;
    std::string reason;
};

// The text of an INI file as people edit it and QSettings writes it: "[group]" headings,
// "key=value" lines, blank lines, and comment lines beginning with ";" or "#"; a UTF-8 byte-order
// mark is allowed. Values before any heading and under "[General]" are the top-level values.
// Group and key names are matched without regard to case. Changing a value rewrites only its own
// line, so comments and everything else of the file stay as they were.
class IniText {
public:
    static std::variant<IniText, IniProblem> Parse(std::string_view content);

    // The last value of that name in that group ("" for the top level).
    std::optional<IniValue> Find(std::string_view group, std::string_view key) const;
    // Every value of a group, with its key as written, in file order.
    std::vector<std::pair<std::string, IniValue>> Entries(std::string_view group) const;

    // Gives the top-level value `key` the text: written under the name as given, in place of the
    // first line of that name in any case; other lines of the name go. False when the text cannot
    // be written in an INI file (it holds control characters).
    bool SetTopLevel(const std::string& key, std::string_view text);

    std::string Content() const;

private:
    struct Line {
        std::string text;   // as in the file, without its line end
        std::string group;  // the group it belongs to ("" for the top level)
        std::string key;    // empty for headings, comments and blank lines
        std::string value;  // the value as written, spaces around it removed
    };
    std::vector<Line> lines_;
    bool byteOrderMark_ = false;  // written back as it was found
};

}  // namespace qz5::settings
