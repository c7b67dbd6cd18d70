// The Time/Date page against the simulated unit: what the unit receives and what the window shows.

#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>

#include "ServicesFixture.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

// The six date boxes in the order the Time command carries them: year, month, day, hour, minute,
// second.
constexpr const char* kClockBoxes[] = {"Date_Year", "Date_Mon", "Date_Day", "Date_Hour", "Date_Min", "Date_Sec"};

class ClockPage : public ServicesWindow {
protected:
    // Needs at least six texts, taken in kClockBoxes order.
    void FillBoxes(const QStringList& texts)
    {
        for (int i = 0; i < 6; ++i)
            Control<QLineEdit>(kClockBoxes[i])->setText(texts.at(i));
    }

    QStringList Boxes()
    {
        QStringList texts;
        for (const char* box : kClockBoxes)
            texts.append(Control<QLineEdit>(box)->text());
        return texts;
    }
};

TEST_F(ClockPage, SetRadarDateSendsTheBoxesFilledWithZeros)
{
    ASSERT_TRUE(QuickConnect());
    FillBoxes({"6", "1", "2", "3", "4", "5"});
    Click("SetDate");
    // The year is padded to four digits and the other fields to two, so "6" becomes "0006" and "1"
    // becomes "01"; the window shows the sent line after a '>'.
    EXPECT_EQ(Received("\n"), "Time: 0006, 01, 02, 03, 04, 05\n");
    EXPECT_TRUE(OutputLines().contains(">Time: 0006, 01, 02, 03, 04, 05"));
    EXPECT_TRUE(ErrorTexts().isEmpty());
}

TEST_F(ClockPage, SetRadarDateNamesTheFirstBoxThatIsNoWholeNumberAndSendsNothing)
{
    ASSERT_TRUE(QuickConnect());
    FillBoxes({"2007", "1", "2", "3", "y", "x"});
    Click("SetDate");
    // Both the hour "y" and the second "x" are no whole numbers, yet exactly one error appears,
    // and it quotes 'x'.
    EXPECT_EQ(ErrorTexts(), QStringList{"'x' is not a valid integer value"});

    FillBoxes({"0", "1", "2", "3", "y", "x"});
    Click("SetDate");
    FillBoxes({"", "1", "2", "3", "4", "5"});
    Click("SetDate");
    // Neither a year of 0 nor an empty year adds an error, and the 300 ms wait shows no line
    // reached the unit from any of the three clicks.
    EXPECT_EQ(ErrorTexts().size(), 1) << "a year that is no positive number is passed over quietly";
    EXPECT_FALSE(unit.waitForReceived("\n", std::chrono::milliseconds(300)));
}

TEST_F(ClockPage, GetRadarDateFillsTheBoxesWhileTheWindowKeepsRunning)
{
    ASSERT_TRUE(QuickConnect());
    sim::Faults faults;
    // The unit answers Time? with this line; its one-digit hour, minute and second come back into
    // the boxes unpadded.
    faults.clockLine = "2006/10/23 9:5:7";
    unit.setFaults(faults);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    Click("GetDate");
    // Busy right after the click shows the read runs while the event loop continues; more than
    // five 10 ms ticks during it confirm the loop kept running.
    EXPECT_TRUE(controller->Busy());
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(Boxes(), QStringList({"2006", "10", "23", "9", "5", "7"}));
    EXPECT_EQ(unit.received(), "Time?\n");
    EXPECT_FALSE(OutputLines().contains(">Time?")) << "the question is not echoed";
    EXPECT_GT(ticks, 5) << "the event loop ran during the read";
}

TEST_F(ClockPage, GetRadarDateWithoutATimePartReportsTheLastLineAndKeepsTheBoxes)
{
    ASSERT_TRUE(QuickConnect());
    sim::Faults faults;
    faults.clockLine = "2006/10/23";
    unit.setFaults(faults);
    FillBoxes({"a", "b", "c", "d", "e", "f"});

    Click("GetDate");
    ASSERT_TRUE(WaitForTransaction());

    // A line without a time part makes the read ask three times; the boxes keep their text, and
    // the output names the failure followed by the last line, after an '='.
    EXPECT_EQ(unit.received(), "Time?\nTime?\nTime?\n");
    EXPECT_EQ(Boxes(), QStringList({"a", "b", "c", "d", "e", "f"}));
    const QStringList lines = OutputLines();
    const auto failure = lines.indexOf("Unable to read time:");
    ASSERT_GE(failure, 0);
    EXPECT_EQ(lines.value(failure + 1), "=2006/10/23");

    Click("Start");  // echo is on again after the read
    EXPECT_TRUE(OutputLines().contains(">Start"));
}

TEST_F(ClockPage, PcDateFillsTheBoxesAndTimeShowsThePcTimeAfterTheQuestion)
{
    ASSERT_TRUE(QuickConnect());
    const QDate before = QDate::currentDate();
    Click("GetPCDate");
    const QStringList boxes = Boxes();
    EXPECT_EQ(boxes.at(0), QString::number(before.year()));
    // The PC date fills the boxes without leading zeros; only a box holding 0 may start with 0.
    EXPECT_EQ(boxes.at(1), QString::number(before.month())) << "no leading zero";
    for (const QString& box : boxes)
        EXPECT_TRUE(box == "0" || !box.startsWith('0')) << box.toStdString();
    EXPECT_EQ(unit.received(), "") << "nothing is sent";

    Click("TimeBut");
    const QStringList lines = OutputLines();
    const auto question = lines.indexOf(">Time?");
    ASSERT_GE(question, 0);
    // After the echoed question the window adds the PC's own time with unpadded date parts;
    // Received then waits for the question to reach the unit.
    EXPECT_TRUE(QRegularExpression("^PC: [1-9]\\d*/[1-9]\\d?/[1-9]\\d? \\d+:\\d+:\\d+$")
                    .match(lines.value(question + 1))
                    .hasMatch())
        << lines.value(question + 1).toStdString();
    EXPECT_EQ(Received("Time?\n"), "Time?\n");
}

}  // namespace
}  // namespace qz5::test
