#include "link/ReplyParser.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace qz5::link {
namespace {

// Writes down each call as one text, so a whole reply is checked against one list.
class RecordingSink : public ReplySink {
public:
    void KeyValue(const std::string& key, const std::string& value) override
    {
        calls.push_back("KV[" + key + "|" + value + "]");
    }
    void CopyrightLine(const std::string& line) override { calls.push_back("C[" + line + "]"); }
    void UnrecognisedLine(const std::string& line) override { calls.push_back("ERR[" + line + "]"); }

    std::vector<std::string> calls;
};

// The query buffer: 260 bytes of reply and one for the closing zero.
using QueryBuffer = std::array<char, 261>;

// What one parse leaves: the sink's calls, the rest as found at the buffer's start, and whether a
// zero follows that rest.
struct Parsed {
    std::vector<std::string> calls;
    std::string rest;
    bool restEndsWithZero;
};

Parsed ParseChunk(std::string_view chunk)
{
    QueryBuffer buffer;
    // Filling with '#' means a zero after the rest can only have been written by ParseReply.
    buffer.fill('#');
    chunk.copy(buffer.data(), chunk.size());
    RecordingSink sink;
    const std::size_t restLength = ParseReply(buffer.data(), chunk.size(), sink);
    return {sink.calls, std::string(buffer.data(), restLength), buffer[restLength] == '\0'};
}

struct Case {
    const char* name;
    std::string chunk;
    std::vector<std::string> calls;
    std::string rest;
};

TEST(ReplyParser, ClassifiesEachLine)
{
    const std::vector<Case> cases = {
        {"two-space separator", "maximum speed:  45.0\n", {"KV[maximum speed|45.0]"}, ""},
        {"one-space separator", "baud rate: 9600\n", {"KV[baud rate|9600]"}, ""},
        {"two-space separator wins over an earlier one-space one", "a: b:  c\n", {"KV[a: b|c]"}, ""},
        {"value keeps later separators", "k: v: w\rk:  v:  w\r", {"KV[k|v: w]", "KV[k|v:  w]"}, ""},
        {"nothing trimmed", " key :   value \n", {"KV[ key | value ]"}, ""},
        {"bare separator", ": \n", {"KV[|]"}, ""},
        {"passed over", "OK\nREJECT\n-----\nOKAY then\nREJECTED\n--\n", {}, ""},
        {"separator wins over passed-over prefixes", "OK: 1\n-- a: b\n", {"KV[OK|1]", "KV[-- a|b]"}, ""},
        {"copyright line whole", "Copyright (c) 2005 Tavrin\n", {"C[Copyright (c) 2005 Tavrin]"}, ""},
        {"copyright with separator is a key", "Copyright: 2005\n", {"KV[Copyright|2005]"}, ""},
        {"unrecognised lines", "XYZ\n OK\nok\ncopyright\n-x\n",
         {"ERR[XYZ]", "ERR[ OK]", "ERR[ok]", "ERR[copyright]", "ERR[-x]"}, ""},
        {"colon without space is no separator", "a:b\n", {"ERR[a:b]"}, ""},
        {"empty lines call nothing", "\n\n\r\r\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = ParseChunk(c.chunk);
        EXPECT_EQ(parsed.calls, c.calls);
        EXPECT_EQ(parsed.rest, c.rest);
    }
}

TEST(ReplyParser, SplitsAtEveryKindOfLineEnd)
{
    // A CR LF or LF CR pair counts as one line end, and any other CR or LF ends a line by itself.
    // Bytes after the last line end come back as the rest.
    const std::vector<Case> cases = {
        {"lone LF and no CR", "A: 1\nB: 2", {"KV[A|1]"}, "B: 2"},
        {"lone CR", "A: 1\rB: 2\r", {"KV[A|1]", "KV[B|2]"}, ""},
        {"CR LF as one", "A: 1\r\nB: 2\r\n", {"KV[A|1]", "KV[B|2]"}, ""},
        {"LF CR as one", "A: 1\n\rB: 2\n\r", {"KV[A|1]", "KV[B|2]"}, ""},
        {"earlier lone CR before a later LF", "A: 1\rB: 2\nC", {"KV[A|1]", "KV[B|2]"}, "C"},
        {"earlier lone LF before a later CR", "A: 1\nB: 2\rC", {"KV[A|1]", "KV[B|2]"}, "C"},
        {"CR LF CR: the pair, then a lone CR", "A\r\n\rB\n", {"ERR[A]", "ERR[B]"}, ""},
        {"chunk without a line end handed back whole", "Serial Number:  12", {}, "Serial Number:  12"},
        {"empty chunk", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = ParseChunk(c.chunk);
        EXPECT_EQ(parsed.calls, c.calls);
        EXPECT_EQ(parsed.rest, c.rest);
        // The rest is closed by a zero in every case, also when it is empty or the whole chunk.
        EXPECT_TRUE(parsed.restEndsWithZero);
    }
}

TEST(ReplyParser, KeepsEveryByteOfALine)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes in the strings. A zero is data inside a line,
    // never a line end.
    const Parsed parsed = ParseChunk("Angle:  12\xB0\n"s + "Name: a\0b\n"s + "\xFF\x80\n"s + "x\0y"s);
    EXPECT_EQ(parsed.calls, (std::vector<std::string>{"KV[Angle|12\xB0]", "KV[Name|a\0b]"s, "ERR[\xFF\x80]"}));
    EXPECT_EQ(parsed.rest, "x\0y"s);
    EXPECT_TRUE(parsed.restEndsWithZero);
}

// Feeds the chunks as the reply collection does: each read lands after the carried rest.
std::vector<std::string> CollectReply(const std::vector<std::string>& chunks)
{
    QueryBuffer buffer{};
    RecordingSink sink;
    std::size_t carry = 0;
    for (const std::string& chunk : chunks) {
        chunk.copy(buffer.data() + carry, chunk.size());
        // The returned rest length becomes the offset where the next chunk is copied in.
        carry = ParseReply(buffer.data(), carry + chunk.size(), sink);
    }
    return sink.calls;
}

TEST(ReplyParser, JoinsLinesAcrossChunks)
{
    EXPECT_EQ(CollectReply({"Maximum Sp", "eed:  45", ".0\nMin", "imum Speed: 5.0\n"}),
              (std::vector<std::string>{"KV[Maximum Speed|45.0]", "KV[Minimum Speed|5.0]"}));
    // The CR ends the line in the first call; the LF then ends an empty line, which calls nothing.
    EXPECT_EQ(CollectReply({"Baud Rate: 9600\r", "\nSensitivity: 8\r\n"}),
              (std::vector<std::string>{"KV[Baud Rate|9600]", "KV[Sensitivity|8]"}));
    EXPECT_EQ(CollectReply({"ABC\r", "\nDEF\n"}), (std::vector<std::string>{"ERR[ABC]", "ERR[DEF]"}));
}

TEST(ReplyParser, HandsBackAFullBufferWithoutALineEnd)
{
    // 260 bytes fill the reply part of the buffer and leave only the byte for the closing zero.
    // With no line end, the whole buffer comes back as the rest.
    const std::string longLine(260, 'x');
    const Parsed parsed = ParseChunk(longLine);
    EXPECT_TRUE(parsed.calls.empty());
    EXPECT_EQ(parsed.rest, longLine);
    EXPECT_TRUE(parsed.restEndsWithZero);
}

TEST(ReportPairs, AnAnswerIsCutIntoPairsAsTheQueryCutsThem)
{
    // The dashes and OK lines yield no pair, and the LF CR counts as one line end. "half: li" has
    // no line end, so it gives no pair.
    const ReportPairs pairs = PairsOfAnswer("--------\r\nMaximum Speed:  45.0\r\nSpeed Format: KPH\n\rOK\r\nhalf: li");
    EXPECT_EQ(pairs, (ReportPairs{{"Maximum Speed", "45.0"}, {"Speed Format", "KPH"}}));
    // The lookup ignores case: "speed format" finds "Speed Format".
    ASSERT_NE(ValueOf(pairs, "speed format"), nullptr);
    EXPECT_EQ(*ValueOf(pairs, "speed format"), "KPH");
    EXPECT_EQ(ValueOf(pairs, "half"), nullptr);
}

}  // namespace
}  // namespace qz5::link
