/*
 * Tests OutputPane over a QPlainTextEdit it is given. Lines are added one at a time or as a list,
 * TrimToLimit keeps the last 29, and Clear empties the pane. The view follows new lines unless the
 * user has scrolled away. Text() is compared with lines joined by "\n", so lines carry no trailing
 * newline. Any text the edit starts with counts as its first line until Clear.
 */
#include "common/widgets/OutputPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace qz5::common {
namespace {

// Builds "line N" for each N from first to last, both ends included; the list is empty when first
// is greater than last.
QStringList Lines(int first, int last)
{
    QStringList lines;
    for (int number = first; number <= last; ++number)
        lines.append(QStringLiteral("line %1").arg(number));
    return lines;
}

TEST(OutputPane, AddedLinesStayUntilTrimmedThenTheLast29Remain)
{
    struct Case {
        int added;
        int firstKept;
    };
    for (const Case c : {Case{28, 1}, Case{29, 1}, Case{30, 2}, Case{100, 72}}) {
        QPlainTextEdit edit;
        OutputPane pane(&edit);
        for (const QString& line : Lines(1, c.added))
            pane.AppendLine(line);
        EXPECT_EQ(pane.Text(), Lines(1, c.added).join(QLatin1Char('\n'))) << c.added;
        pane.TrimToLimit();
        EXPECT_EQ(pane.Text(), Lines(c.firstKept, c.added).join(QLatin1Char('\n'))) << c.added;
    }
}

TEST(OutputPane, ClearLeavesNothingAndTheNextLineStartsAtTheTop)
{
    QPlainTextEdit edit(QStringLiteral("Output"));
    OutputPane pane(&edit);
    pane.AppendLine(QStringLiteral("Connected"));
    // Clear also removes the "Output" text the edit was created with, so the next line is the only
    // one.
    pane.Clear();
    EXPECT_EQ(pane.Text(), QString());
    pane.AppendLine(QStringLiteral("Done"));
    EXPECT_EQ(pane.Text(), QLatin1String("Done"));
}

TEST(OutputPane, APieceOfLinesLandsAfterWhatWasThereEmptyLinesIncluded)
{
    QPlainTextEdit edit(QStringLiteral("Output"));
    OutputPane pane(&edit);
    // An empty string in the list stays as an empty line between "12" and "34".
    pane.AppendLines({QStringLiteral("12"), QString(), QStringLiteral("34")});
    pane.AppendLine(QStringLiteral(">OK"));
    EXPECT_EQ(pane.Text(), QLatin1String("Output\n12\n\n34\n>OK"));

    pane.Clear();
    pane.AppendLines({QStringLiteral("56")});
    EXPECT_EQ(pane.Text(), QLatin1String("56")) << "the first line after a clear starts at the top";
}

// After Clear Window the pane is empty; the unit's blank lines that come next are lines of it.
TEST(OutputPane, BlankLinesAfterAClearAreKept)
{
    const QString blank;
    const QString after = QStringLiteral("AFTER");
    struct Case {
        const char* name;
        std::function<void(OutputPane&)> add;
        const char* text;
    };
    const Case cases[] = {
        {"one piece", [&](OutputPane& pane) { pane.AppendLines({blank, blank, after}); }, "\n\nAFTER"},
        {"a blank piece, then a line",
         [&](OutputPane& pane) {
             pane.AppendLines({blank});
             pane.AppendLines({after});
         },
         "\nAFTER"},
        {"a blank line added alone, then a piece",
         [&](OutputPane& pane) {
             pane.AppendLine(blank);
             pane.AppendLines({after});
         },
         "\nAFTER"},
    };
    for (const Case& c : cases) {
        QPlainTextEdit edit(QStringLiteral("Output"));
        OutputPane pane(&edit);
        // Each case starts from a cleared pane, so a blank line coming first must still be kept as
        // a line: two blanks and AFTER give "\n\nAFTER".
        pane.Clear();
        c.add(pane);
        EXPECT_EQ(pane.Text(), QLatin1String(c.text)) << c.name;
    }
}

TEST(OutputPane, FollowsTheTrafficUnlessScrolledBack)
{
    QPlainTextEdit edit;
    // The small shown size makes 60 lines overflow, so the scroll bar has a range to test.
    edit.resize(200, 100);
    edit.show();
    OutputPane pane(&edit);
    pane.AppendLines(Lines(1, 60));
    QScrollBar* scroll = edit.verticalScrollBar();
    EXPECT_EQ(scroll->value(), scroll->maximum());

    // Once the view is scrolled to the top, appending more lines must leave it at 0.
    scroll->setValue(0);
    pane.AppendLines(Lines(61, 70));
    EXPECT_EQ(scroll->value(), 0) << "a user reading back keeps their place";
}

}  // namespace
}  // namespace qz5::common
