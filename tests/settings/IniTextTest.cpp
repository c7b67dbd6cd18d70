/*
 * Tests IniText, which parses INI text into values that carry their kind and line number, and
 * rewrites single top-level settings in place. Parse returns either an IniText or an IniProblem
 * that names the failing line, and Parsed unwraps the result for tests that expect success. The
 * cases cover QSettings-style quoting, lists and @ escapes, case-insensitive lookups, and where
 * SetTopLevel puts a changed or new value so that the rest of the file keeps its text.
 */
#include "settings/IniText.h"

#include <gtest/gtest.h>

namespace qz5::settings {
namespace {

// On a problem this records a non-fatal failure giving the line and reason, then returns an empty
// IniText so the test can go on.
IniText Parsed(std::string_view content)
{
    auto parsed = IniText::Parse(content);
    if (const auto* problem = std::get_if<IniProblem>(&parsed))
        ADD_FAILURE() << "line " << problem->line << ": " << problem->reason;
    return std::get_if<IniText>(&parsed) ? std::get<IniText>(parsed) : IniText();
}

using Kind = IniValue::Kind;

TEST(IniText, ReadsValuesAsQSettingsWritesThemAndPeopleEditThem)
{
    const IniText ini = Parsed("\xEF\xBB\xBF# written by hand\r\n"
                               "; and a comment of QSettings' kind\n"
                               "[General]\n"
                               "port=3\n"
                               "path=\"/a, b\\\\c \\\"d\\\"\"\n"
                               "spaced =  \" x \"  \n"
                               "list=a, b ;c\n"
                               "bytes=@ByteArray(abc)\n"
                               "at=@@home\n"
                               "[Ports]\n"
                               "COM3 = /dev/ttyUSB0\n");
    struct Case {
        const char* group;
        const char* key;
        IniValue value;
    };
    const Case cases[] = {
        {"", "PORT", {Kind::Text, "3", 4}},
        {"", "path", {Kind::Text, "/a, b\\c \"d\"", 5}},
        {"", "spaced", {Kind::Text, " x ", 6}},
        {"", "list", {Kind::List, "a,b,c", 7}},
        {"", "bytes", {Kind::Other, "@ByteArray(abc)", 8}},
        {"", "at", {Kind::Text, "@home", 9}},
        {"ports", "com3", {Kind::Text, "/dev/ttyUSB0", 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Find(c.group, c.key), c.value) << c.key;
    // COM3 is only in [ports], so the top-level group does not see it.
    EXPECT_EQ(ini.Find("", "COM3"), std::nullopt);
}

TEST(IniText, NamesTheLineThatIsNoSetting)
{
    // Each case names its bad line: a stray sentence, an unclosed section header, and a key that
    // is empty.
    const std::pair<const char*, int> cases[] = {
        {"[General]\nport=3\nthis line is no setting\n", 3},
        {"# fine\n[ports\n", 2},
        {"=value\n", 1},
    };
    for (const auto& [content, line] : cases) {
        const auto parsed = IniText::Parse(content);
        ASSERT_TRUE(std::holds_alternative<IniProblem>(parsed)) << content;
        EXPECT_EQ(std::get<IniProblem>(parsed).line, line) << content;
    }
}

TEST(IniText, AChangeRewritesOnlyItsOwnLineAndReadsBackTheSameText)
{
    // PORT and Port are the same key. The first one is rewritten in place with the new spelling,
    // the later duplicate is dropped, and the new spath goes at the end of [General], before its
    // blank line.
    IniText ini = Parsed("# my settings\n[General]\nPORT=3\nbaud=9600\nPort=5\n\n[ports]\n# the adapter\nCOM3=/dev/x\n");
    // Holds a leading @, quotes, a comma, a backslash, a semicolon, an equals sign, a hash, a
    // two-byte UTF-8 character and a trailing space.
    const std::string awkward = "@ \"quoted\", back\\slash; = # \xC3\xA9 ";

    ASSERT_TRUE(ini.SetTopLevel("port", "4"));
    ASSERT_TRUE(ini.SetTopLevel("spath", awkward));

    // The value is written quoted, with the @ doubled and the quotes and backslash escaped. The
    // comments, the blank line and [ports] stay as they were.
    EXPECT_EQ(ini.Content(), "# my settings\n[General]\nport=4\nbaud=9600\nspath=\"@@ \\\"quoted\\\", back\\\\slash; = # \xC3\xA9 \"\n"
                             "\n[ports]\n# the adapter\nCOM3=/dev/x\n");
    EXPECT_EQ(Parsed(ini.Content()).Find("", "spath"), (IniValue{Kind::Text, awkward, 5}));
    // A value holding a newline is refused, and the file is not changed.
    EXPECT_FALSE(ini.SetTopLevel("baud", "a\nb"));
}

TEST(IniText, ANewValueGoesToTheTopLevelWhereverTheFileHasIt)
{
    // An empty file gets a new [General] section, and a comment-only file keeps its comment first.
    // A file that starts with another section gets [General] put in front, followed by a blank
    // line. Keys before any header take the new key right after them, and an existing [General]
    // takes it at its end.
    const std::pair<const char*, const char*> cases[] = {
        {"", "[General]\nport=1\n"},
        {"# only a comment\n", "# only a comment\n[General]\nport=1\n"},
        {"[ports]\nCOM1=/dev/x\n", "[General]\nport=1\n\n[ports]\nCOM1=/dev/x\n"},
        {"baud=1\n[ports]\n", "baud=1\nport=1\n[ports]\n"},
        {"[ports]\n[General]\n\n", "[ports]\n[General]\nport=1\n\n"},
    };
    for (const auto& [before, after] : cases) {
        IniText ini = Parsed(before);
        ASSERT_TRUE(ini.SetTopLevel("port", "1"));
        EXPECT_EQ(ini.Content(), after) << before;
    }
}

}  // namespace
}  // namespace qz5::settings
