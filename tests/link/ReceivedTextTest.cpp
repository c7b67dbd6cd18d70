/*
 * Checks the assembler that cuts received pieces into output lines. Each Append returns the lines
 * its bytes completed and keeps the rest as pending() for the next piece. By default a CR LF
 * inside one piece ends one line, but a CR at a piece's end with its LF in the next ends two
 * lines, the second empty. The OneLineEnd mode joins such a split pair. A line with no end is cut
 * at kLongestLine bytes, so pending() stays bounded.
 */
#include "link/ReceivedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz5::link {
namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    // One list of expected lines per piece, in the order the pieces are appended.
    std::vector<Lines> linesPerPiece;
    std::string pending;
};

TEST(ReceivedTextAssembler, SplitsPiecesIntoOutputLines)
{
    const std::vector<Case> cases = {
        {"CR LF, then a CR at the end of a piece and its LF in the next",
         {"12\r\n34\r", "\n56"}, {{"12", "34"}, {""}}, "56"},
        {"lone CR and lone LF", {"A\rB\n"}, {{"A", "B"}}, ""},
        {"LF CR makes two line ends", {"A\n\rB"}, {{"A", ""}}, "B"},
        {"empty lines kept", {"\n\r\n\r"}, {{"", "", ""}}, ""},
        {"a piece without a line end waits", {"Spe", "ed 45", "\r\n"}, {{}, {}, {"Speed 45"}}, ""},
        {"a line split between CR and LF", {"OK\r", "\nOK\r\n"}, {{"OK"}, {"", "OK"}}, ""},
        {"8-bit bytes pass through", {"12\xB0\x80\xFF\n"}, {{"12\xB0\x80\xFF"}}, ""},
        {"empty piece", {"abc", ""}, {{}, {}}, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh assembler for each case, so no pending bytes carry from one case to the next.
        ReceivedTextAssembler assembler;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(assembler.Append(c.pieces[i]), c.linesPerPiece[i]) << "piece " << i;
        }
        EXPECT_EQ(assembler.pending(), c.pending);
    }
}

TEST(ReceivedTextAssembler, AsOnTheWireACrLfSplitBetweenPiecesEndsOneLine)
{
    ReceivedTextAssembler assembler(ReceivedTextAssembler::SplitCrLf::OneLineEnd);
    EXPECT_EQ(assembler.Append("OK\r"), Lines{"OK"});
    EXPECT_EQ(assembler.Append("\nOK\r"), Lines{"OK"});
    // The empty piece does not break the pairing. The LF after it still joins the CR from two
    // pieces back and ends nothing.
    EXPECT_EQ(assembler.Append(""), Lines{});
    EXPECT_EQ(assembler.Append("\n"), Lines{});
    EXPECT_EQ(assembler.Append("\n"), Lines{""}) << "an LF after the CR LF ends an empty line";
}

TEST(ReceivedTextAssembler, ADeviceThatSendsNoLineEndCannotGrowTheUnfinishedLineWithoutBound)
{
    constexpr std::size_t kLongest = ReceivedTextAssembler::kLongestLine;
    ReceivedTextAssembler assembler;
    std::string sent;
    std::string shown;
    for (int piece = 0; piece < 3000; ++piece) {
        // Each piece is 64 copies of one letter that changes from piece to piece. A byte shown
        // twice or out of order therefore breaks the final comparison.
        const std::string bytes(64, char('a' + piece % 26));
        sent += bytes;
        for (const std::string& line : assembler.Append(bytes)) {
            // No line end is ever sent, so every returned line is a cut of exactly kLongestLine
            // bytes.
            EXPECT_EQ(line.size(), kLongest);
            shown += line;
        }
        ASSERT_LT(assembler.pending().size(), kLongest);
    }
    EXPECT_EQ(shown + assembler.pending(), sent) << "every byte is shown once, in order";
    // The line end then finishes what is still pending as exactly one line.
    EXPECT_EQ(assembler.Append("\r\n").size(), 1u);
}

}  // namespace
}  // namespace qz5::link
