/*
 * Parses INI text into lines that each keep their original text, their group and, for settings,
 * the trimmed key and raw value, so the file can be written back line for line. Find and Entries
 * decode raw values the way QSettings reads them (escapes, quotes, lists, "@" forms). SetTopLevel
 * encodes text so that Decode reads it back unchanged, and touches only the lines of that key.
 */
#include "settings/IniText.h"

#include <algorithm>
#include <cctype>

namespace qz5::settings {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpaces = " \t";

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos)
        return {};
    // For " a b" the first non-space is at 1 and the last at 3, giving "a b". Text of spaces and
    // tabs only gives an empty view.
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    // Case is folded byte by byte in ASCII, and names of different lengths never match.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// QSettings keeps the top-level values under the heading "General".
std::string GroupOfHeading(std::string_view name)
{
    // A heading "general" in any case maps to the top level, the same group as the lines before
    // any heading.
    return SameName(name, "General") ? std::string() : std::string(name);
}

void AppendUtf8(std::string& out, unsigned code)
{
    // Encodes a code point below 0x10000 as one to three UTF-8 bytes; for example 0xE9 gives 0xC3
    // 0xA9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
}

// One backslash escape of QSettings' INI text, from just after the backslash; moves `at` past it.
void Unescape(std::string_view raw, std::size_t& at, std::string& out)
{
    if (at >= raw.size())
        return;
    // Letters sit at even positions and their control characters follow them. Only an even match
    // counts, so a raw control character after the backslash is not read as a letter.
    static constexpr std::string_view kNamed = "a\ab\bf\fn\nr\rt\tv\v";
    const char c = raw[at++];
    if (const auto named = kNamed.find(c); named != std::string_view::npos && named % 2 == 0) {
        out += kNamed[named + 1];
    } else if (c == 'x' || (c >= '0' && c <= '7')) {
        const int base = c == 'x' ? 16 : 8;
        unsigned code = c == 'x' ? 0 : unsigned(c - '0');
        // Hex takes up to four digits after "x". Octal counts its first digit and then takes up to
        // four more. DigitValue's 99 stops the loop at any non-digit. "\x41" and "\101" both give
        // 65, "A".
        for (int digits = 0; digits < 4 && at < raw.size() && DigitValue(raw[at]) < base; ++digits)
            code = code * unsigned(base) + unsigned(DigitValue(raw[at++]));
        AppendUtf8(out, code & 0xFFFF);
    } else {
        out += c;  // \" \' \\ \? and anything else stand for the character itself
    }
}

// What an unquoted "@..." text means to QSettings: "@@" is an "@", "@String(...)" text, and any
// other "@Name(" a value that is no text.
IniValue TypedText(std::string text)
{
    if (text.starts_with("@@"))
        return {IniValue::Kind::Text, text.substr(1)};
    if (text.starts_with("@String(") && text.ends_with(")"))
        return {IniValue::Kind::Text, text.substr(8, text.size() - 9)};
    const auto open = text.find('(');
    // Only letters may stand between "@" and the first "(", as in "@ByteArray(". Any other "@"
    // text stays plain text as written.
    if (text.starts_with("@") && open != std::string::npos &&
        std::all_of(text.begin() + 1, text.begin() + long(open), [](unsigned char c) { return std::isalpha(c); }))
        return {IniValue::Kind::Other, text};
    return {IniValue::Kind::Text, text};
}

IniValue Decode(std::string_view raw)
{
    // Splits at commas and semicolons outside quotes. A quote is dropped and toggles the quoted
    // state.
    std::vector<std::string> items(1);
    std::size_t kept = 0;  // the end of the last quoted part: spaces before it are text
    bool quoted = false;
    for (std::size_t at = 0; at < raw.size();) {
        const char c = raw[at++];
        std::string& item = items.back();
        if (c == '\\') {
            Unescape(raw, at, item);
            kept = item.size();
        } else if (c == '"') {
            quoted = !quoted;
            kept = item.size();
        } else if (!quoted && (c == ',' || c == ';')) {
            // For an all-space item find_last_not_of gives npos, and npos + 1 wraps to 0, so only
            // text up to kept survives. Trailing spaces that were quoted are kept: `a, "b "` gives
            // the items "a" and "b ".
            item.erase(std::max(kept, item.find_last_not_of(kSpaces) + 1));
            items.emplace_back();
            kept = 0;
        } else if (quoted || !(item.empty() && kSpaces.find(c) != std::string_view::npos)) {
            item += c;
        }
    }
    std::string& last = items.back();
    last.erase(std::max(kept, last.find_last_not_of(kSpaces) + 1));
    // A single item, quoted or not, goes through TypedText. Two or more items make a List.
    if (items.size() == 1)
        return TypedText(std::move(last));
    std::string joined = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        joined += "," + items[i];
    return {IniValue::Kind::List, joined};
}

// The text as a value that QSettings and Decode read back as the same text; nothing for text that
// holds control characters.
std::optional<std::string> Encode(std::string_view text)
{
    // Tabs fail this test too, so only spaces can border text that is accepted.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return std::nullopt;
    // A leading "@" is doubled so that TypedText reads it back as text: "@x" is written as "@@x".
    std::string out = text.starts_with('@') ? "@" : "";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    const bool plain = text.find_first_of(";,=\"\\#") == std::string_view::npos && Trimmed(text) == text;
    // Quotes keep separators, comment marks, "=" and surrounding spaces as text, so a,b is written
    // in quotes and decodes as one text, not a list.
    return plain ? out : '"' + out + '"';
}

}  // namespace

std::variant<IniText, IniProblem> IniText::Parse(std::string_view content)
{
    IniText ini;
    ini.byteOrderMark_ = content.starts_with(kByteOrderMark);
    if (ini.byteOrderMark_)
        content.remove_prefix(kByteOrderMark.size());
    std::string group;
    // Every line of the file becomes one entry, blank and comment lines included, so an entry's
    // index plus one is its line number.
    for (int number = 1; !content.empty(); ++number) {
        const auto end = content.find('\n');
        std::string_view text = content.substr(0, end);
        // A final "\n" leaves nothing behind, so it adds no empty line. With "\r" stripped, CRLF
        // files parse, and Content ends each line with "\n" only.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (text.ends_with('\r'))
            text.remove_suffix(1);
        const std::string_view trimmed = Trimmed(text);
        Line line{std::string(text), group, {}, {}};
        if (trimmed.starts_with('[')) {
            if (!trimmed.ends_with(']'))
                return IniProblem{number, "its group heading has no closing \"]\""};
            group = line.group = GroupOfHeading(Trimmed(trimmed.substr(1, trimmed.size() - 2)));
        } else if (!trimmed.empty() && !trimmed.starts_with(';') && !trimmed.starts_with('#')) {
            const auto equals = trimmed.find('=');
            if (equals == std::string_view::npos)
                return IniProblem{number, "it is neither a setting (name=value), a group heading nor a comment"};
            // The key ends at the first "=", so "a=b=c" has the key "a" and the value "b=c".
            line.key = Trimmed(trimmed.substr(0, equals));
            line.value = Trimmed(trimmed.substr(equals + 1));
            if (line.key.empty())
                return IniProblem{number, "its value has no name"};
        }
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

std::optional<IniValue> IniText::Find(std::string_view group, std::string_view key) const
{
    std::optional<IniValue> found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.key.empty() && SameName(line.group, group) && SameName(line.key, key)) {
            found = Decode(line.value);
            // The index plus one is the file's line number only while no line has been inserted
            // since parsing.
            found->line = int(i) + 1;
        }
    }
    return found;
}

std::vector<std::pair<std::string, IniValue>> IniText::Entries(std::string_view group) const
{
    std::vector<std::pair<std::string, IniValue>> entries;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.key.empty() && SameName(line.group, group)) {
            entries.emplace_back(line.key, Decode(line.value));
            entries.back().second.line = int(i) + 1;
        }
    }
    return entries;
}

bool IniText::SetTopLevel(const std::string& key, std::string_view text)
{
    const auto value = Encode(text);
    if (!value)
        return false;
    const Line replacement{key + "=" + *value, {}, key, *value};
    const auto named = [&](const Line& line) { return line.group.empty() && !line.key.empty() && SameName(line.key, key); };
    const auto first = std::ranges::find_if(lines_, named);
    if (first != lines_.end()) {
        *first = replacement;
        // Later top-level lines of the name, in any case, are removed, so Find, which keeps the
        // last match, sees the new value.
        lines_.erase(std::remove_if(first + 1, lines_.end(), named), lines_.end());
        return true;
    }
    // After the last top-level value, else under an empty "[General]", else in a new one before
    // the first group.
    const auto lastTopLevel = std::ranges::find_if(lines_.rbegin(), lines_.rend(),
                                                   [](const Line& line) { return line.group.empty() && !line.key.empty(); });
    const auto general = std::ranges::find_if(lines_, [](const Line& line) {
        const std::string_view trimmed = Trimmed(line.text);
        // Only a General heading has an empty group, because GroupOfHeading maps it to the top
        // level.
        return trimmed.starts_with('[') && line.group.empty();
    });
    if (lastTopLevel != lines_.rend()) {
        // base() of the reverse iterator points just past the last top-level value, so the new
        // line goes right after it.
        lines_.insert(lastTopLevel.base(), replacement);
    } else if (general != lines_.end()) {
        lines_.insert(general + 1, replacement);
    } else {
        const auto firstGroup = std::ranges::find_if(lines_, [](const Line& line) { return Trimmed(line.text).starts_with('['); });
        std::vector<Line> section{Line{"[General]", {}, {}, {}}, replacement};
        if (firstGroup != lines_.end())
            section.emplace_back();  // a blank line before the group that follows
        // A file of "[net]" and "port=1" becomes "[General]", the new line, a blank line, then
        // "[net]". With no heading at all the section is appended at the end.
        lines_.insert(firstGroup, section.begin(), section.end());
    }
    return true;
}

std::string IniText::Content() const
{
    std::string content(byteOrderMark_ ? kByteOrderMark : "");
    for (const Line& line : lines_)
        content += line.text + "\n";
    return content;
}

}  // namespace qz5::settings
