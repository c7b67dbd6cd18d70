// The unit's one-line commands, the repeated log test, the console, the serial number of a new
// unit and the flash clear, from the window to the simulated unit.

#include <QTimer>
#include <gmock/gmock.h>
#include <chrono>

#include "ServicesFixture.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using DeviceCommands = ServicesWindow;

TEST_F(DeviceCommands, EachButtonSendsItsLineAndEchoesIt)
{
    ASSERT_TRUE(QuickConnect());
    const std::pair<const char*, const char*> buttons[] = {
        {"Start", "Start"},         {"Stop", "Stop"},         {"GetID", "Get ID?"},
        {"ViewConfig", "Get Configuration?"}, {"Calibrate", "calibrate"},
        {"LogStatus", "Log Status"}, {"LogTest", "Log Test"}, {"LogGet", "Log Get"},
        {"LogReset", "Log Reset"}};
    std::string wire;
    for (const auto& [button, line] : buttons) {
        Control<QPushButton>(button)->click();
        wire += std::string(line) + "\n";
        EXPECT_TRUE(OutputLines().contains(QString(">") + line)) << button;
    }
    EXPECT_EQ(Received(wire), wire);
}

TEST_F(DeviceCommands, ConsoleEndsInCarriageReturnUnlessAddressed)
{
    ASSERT_TRUE(QuickConnect());
    TypeAndEnter("SendCommand", "Log Status");
    QTest::keyClick(Control<QLineEdit>("SendCommand"), Qt::Key_Return);  // the box keeps its text
    TypeAndEnter("SendCommand", "");
    EXPECT_EQ(Received("Log Status\rLog Status\r\r"), "Log Status\rLog Status\r\r");
    EXPECT_EQ(Control<QLineEdit>("SendCommand")->text(), "");

    unit.clearReceived();
    Control<QComboBox>("SelectedSerial")->setEditText("17");
    TypeAndEnter("SendCommand", "Log Status");
    EXPECT_EQ(Received("(17, Log Status)\n"), "(17, Log Status)\n");
    EXPECT_TRUE(OutputLines().contains(">(17, Log Status)"));
}

TEST_F(DeviceCommands, UpAndDownStepThroughTheConsoleCommandsAndEnterSendsTheOneShown)
{
    ASSERT_TRUE(QuickConnect());
    auto* console = Control<QLineEdit>("SendCommand");
    TypeAndEnter("SendCommand", "Log Status");
    TypeAndEnter("SendCommand", "Log Status");
    TypeAndEnter("SendCommand", "Time?");
    console->setText("Log G");

    QTest::keyClick(console, Qt::Key_Up);
    EXPECT_EQ(console->text(), "Time?");
    QTest::keyClick(console, Qt::Key_Up);
    EXPECT_EQ(console->text(), "Log Status");  // sent twice in a row, kept once
    QTest::keyClick(console, Qt::Key_Up);
    EXPECT_EQ(console->text(), "Log Status");  // nothing older
    QTest::keyClick(console, Qt::Key_Down);
    QTest::keyClick(console, Qt::Key_Down);
    EXPECT_EQ(console->text(), "Log G");  // back to what was being typed

    QTest::keyClick(console, Qt::Key_Up);
    QTest::keyClick(console, Qt::Key_Return);
    const std::string wire = "Log Status\rLog Status\rTime?\rTime?\r";
    EXPECT_EQ(Received(wire), wire);
}

// Mended: a serial number that is not a whole number is refused, so a typing slip never writes
// 9999 over the unit's identity.
TEST_F(DeviceCommands, SerialNumberIsSentOnceAndOnlyAsAWholeNumber)
{
    ASSERT_TRUE(QuickConnect());
    auto* box = Control<QLineEdit>("SerialNum");
    box->setEnabled(true);  // as a report of serial number 0 leaves it

    TypeAndEnter("SerialNum", "x");
    EXPECT_EQ(ErrorTexts(), QStringList{"'x' is not a valid integer value"});
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), "x");

    TypeAndEnter("SerialNum", "42");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(Received("Serial Number: 42\n"), "Serial Number: 42\n");
}

TEST_F(DeviceCommands, RepeatedLogTestSendsAtOnceThenAboutEverySecond)
{
    ASSERT_TRUE(QuickConnect());
    const auto start = Clock::now();
    Control<QCheckBox>("LogTestRepeat")->click();
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
    const auto first = Clock::now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unit.received() == "Log Test\nLog Test\n"; }, 3000));
    const auto second = Clock::now();
    Control<QCheckBox>("LogTestRepeat")->click();

    EXPECT_LT(first - start, 300ms);
    EXPECT_GT(second - first, 700ms);
    EXPECT_LT(second - first, 1600ms);
    EXPECT_TRUE(OutputLines().contains(">Log Test"));
}

TEST_F(DeviceCommands, ClearingTheRepeatWithinTheFirstSecondSendsNoMoreLines)
{
    ASSERT_TRUE(QuickConnect());
    Control<QCheckBox>("LogTestRepeat")->click();
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
    Control<QCheckBox>("LogTestRepeat")->click();
    QTest::qWait(1200);
    EXPECT_EQ(unit.received(), "Log Test\n");
}

TEST_F(DeviceCommands, ClosingWhileTheLogTestRepeatsEndsCleanly)
{
    ASSERT_TRUE(QuickConnect());
    Control<QCheckBox>("LogTestRepeat")->click();
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));
    const auto start = Clock::now();
    services.reset();
    controller.reset();
    window.reset();
    EXPECT_LT(Clock::now() - start, 500ms) << "the sender is not waited for through its pause";
}

// A unit that answers the log test once a second never falls silent for the next handshake.
TEST_F(DeviceCommands, DisconnectingEndsTheRepeatedLogTestAndClearsItsBox)
{
    ASSERT_TRUE(QuickConnect());
    Control<QCheckBox>("LogTestRepeat")->click();
    ASSERT_TRUE(unit.waitForReceived("Log Test\n", 2s));

    Click("Connect");
    EXPECT_FALSE(Control<QCheckBox>("LogTestRepeat")->isChecked());
    ASSERT_TRUE(unit.waitForReceived("Start\n", 2s));  // the disconnect's own line, before the count starts
    Control<QCheckBox>("QuickCon")->setChecked(false);
    unit.clearReceived();
    ASSERT_TRUE(ConnectNow());

    EXPECT_THAT(unit.received(), StartsWith("STOP\rOK\rGet Configuration?\n"));
    EXPECT_THAT(unit.received(), Not(HasSubstr("Log Test")));
}

class FlashClearWindow : public ServicesWindow {
protected:
    FlashClearWindow() : ServicesWindow(Pauses::Recorded) {}

    void SetUp() override
    {
        ServicesWindow::SetUp();
        UseFullAccess();
    }
};

TEST_F(FlashClearWindow, ClearGivesTheSerialNumberBackAndReadsTheUnitAgain)
{
    ASSERT_TRUE(QuickConnect());
    Control<QLineEdit>("SerialNum")->setText("1234");

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    Click("ClearFlash");
    ASSERT_TRUE(WaitForTransaction());

    // The report of the closing query sends its report-driven commands back between the questions.
    EXPECT_THAT(unit.received(), StartsWith("Clear Flash\nSerial Number: 1234\nGet Configuration?\n"));
    EXPECT_THAT(unit.received(), EndsWith("Get ID?\n"));
    // The query's report fills the pane at full access; the order of the clear's own lines is
    // checked beside the link.
    EXPECT_EQ(OutputLines().last(), "Done");
    EXPECT_TRUE(window->Connected());
    EXPECT_GT(ticks, 5) << "the event loop ran during the clear";
}

TEST_F(FlashClearWindow, EmptySerialNumberBoxRestoresNothing)
{
    ASSERT_TRUE(QuickConnect());
    Control<QLineEdit>("SerialNum")->clear();
    Click("ClearFlash");
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_THAT(unit.received(), StartsWith("Clear Flash\nGet Configuration?\n"));
    EXPECT_THAT(unit.received(), Not(HasSubstr("Serial Number")));
    EXPECT_TRUE(window->Connected());
    EXPECT_TRUE(Control("SerialNum")->isEnabled()) << "the unit reports serial number 0 after the clear";
}

// Mended: the program goes on, connected, and says why nothing happened.
TEST_F(FlashClearWindow, RejectedClearIsShownAndTheLinkStaysUsable)
{
    ASSERT_TRUE(QuickConnect());
    sim::Faults faults;
    faults.rejectAll = true;
    unit.setFaults(faults);
    Control<QLineEdit>("SerialNum")->setText("1234");

    Click("ClearFlash");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(unit.received(), "Clear Flash\n");
    EXPECT_EQ(ErrorTexts(), QStringList{"The unit rejected the flash clear."});
    EXPECT_TRUE(window->Connected());
    EXPECT_EQ(window->StatusText(), "Connected");
    Click("Stop");
    EXPECT_EQ(Received("Clear Flash\nStop\n"), "Clear Flash\nStop\n");
    EXPECT_TRUE(OutputLines().contains(">Stop")) << "echo is on again";
}

// The adapter is pulled while the clear waits for the unit: the clear ends at once, nothing more
// is written, and the window says that the device was removed.
TEST_F(FlashClearWindow, ADeviceRemovedDuringTheClearEndsItAndIsNamed)
{
    ASSERT_TRUE(QuickConnect());
    sim::Faults faults;
    faults.eraseConfirmations = -1;
    unit.setFaults(faults);
    OnEachPause([this](std::chrono::milliseconds) { unit.hangUp(); });

    Click("ClearFlash");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Connected() && !controller->Busy(); }, kTransactionMs));

    EXPECT_EQ(unit.received(), "Clear Flash\n");
    EXPECT_EQ(window->StatusText(), "Disconnected");
    EXPECT_THAT(OutputLines().last().toStdString(), HasSubstr(") was removed or hung up"));
    EXPECT_EQ(OutputLines().indexOf("Please Wait....."), OutputLines().size() - 2);
    EXPECT_TRUE(ErrorTexts().isEmpty());
}

TEST_F(FlashClearWindow, UnitThatNeverAgreesIsDisconnected)
{
    ASSERT_TRUE(QuickConnect());
    sim::Faults faults;
    faults.eraseConfirmations = -1;
    unit.setFaults(faults);

    Click("ClearFlash");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(Received("Start\n"), "Clear Flash\nOK\nOK\nOK\nOK\nStart\n");
    EXPECT_FALSE(window->Connected());
    EXPECT_EQ(window->StatusText(), "Disconnected");
    EXPECT_EQ(Control<QPushButton>("Connect")->text(), "&Connect");
    EXPECT_FALSE(Control("ClearFlash")->isEnabled());
    EXPECT_TRUE(ErrorTexts().isEmpty());
}

}  // namespace
}  // namespace qz5::test
