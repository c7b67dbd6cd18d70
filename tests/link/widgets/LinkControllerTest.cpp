// The Connect button, Get Info, closing and the Output pane against the simulated unit on a real
// pseudo-terminal, with the window on the offscreen platform.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "ConnectedWindow.h"
#include "SimulatedUnit.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

// Same name as the base fixture, which it shadows here; it adds a lookup of controls by name and a
// user-style click.
class ConnectedWindow : public testsupport::ConnectedWindow {
protected:
    template <typename Widget = QWidget>
    Widget* Control(const char* name)
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        // The expectation records a missing control but still returns null, so the caller's own
        // check fails as well.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A click as the user makes it, through the input the window may hold off.
    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }
};

TEST_F(ConnectedWindow, ConnectQuietsQueriesAndEnablesTheControls)
{
    ASSERT_TRUE(ConnectNow());

    // The report's settings are sent back between the two questions (see the configuration tests).
    EXPECT_TRUE(unit.received().starts_with("STOP\rOK\rGet Configuration?\n")) << unit.received();
    EXPECT_TRUE(unit.received().ends_with("Get ID?\n")) << unit.received();
    EXPECT_EQ(window->StatusText(), "Connected");
    EXPECT_EQ(Control<QPushButton>("Connect")->text(), "Disconnect");
    EXPECT_TRUE(OutputLines().contains("Connected"));
    EXPECT_TRUE(Control<QLineEdit>("Copyright")->text().startsWith("Copyright"));
    EXPECT_FALSE(Control("Port")->isEnabled());
    EXPECT_FALSE(Control("Baud")->isEnabled());
    EXPECT_TRUE(Control("OK")->isEnabled());
}

TEST_F(ConnectedWindow, TheStreamAppearsLineByLineCappedAt29Lines)
{
    ASSERT_TRUE(ConnectNow());
    unit.setOutputOn(true);

    // Waits until 29 lines are shown, then lets the stream run 300 ms more to see that the count
    // stays at 29.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OutputLines().size() >= 29; }, 10000));
    QTest::qWait(300);
    const QStringList lines = OutputLines();
    EXPECT_EQ(lines.size(), 29);
    EXPECT_TRUE(lines.at(5).contains("MPH")) << lines.at(5).toStdString();
}

TEST_F(ConnectedWindow, DisconnectResumesTheOutputAndRestoresTheIdleLook)
{
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();

    // A click while connected disconnects.
    Click("Connect");

    EXPECT_TRUE(unit.waitForReceived("Start\n", 2s));
    EXPECT_EQ(unit.received(), "Start\n");
    EXPECT_FALSE(window->Connected());
    EXPECT_EQ(window->StatusText(), "Disconnected");
    EXPECT_EQ(Control<QPushButton>("Connect")->text(), "&Connect");
    EXPECT_TRUE(Control("Port")->isEnabled());
    EXPECT_FALSE(Control("OK")->isEnabled());
    EXPECT_TRUE(OutputLines().contains(">Start"));
}

TEST_F(ConnectedWindow, ASilentUnitIsUnableToConnectAndThePortChoiceStays)
{
    sim::Faults silent;
    silent.silent = true;
    unit.setFaults(silent);

    Click("Connect");
    // While the attempt runs, the status reads Connecting and the button already reads Disconnect.
    EXPECT_EQ(window->StatusText(), "Connecting");
    EXPECT_EQ(Control<QPushButton>("Connect")->text(), "Disconnect");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_FALSE(window->Connected());
    EXPECT_EQ(window->StatusText(), "Unable To Connect");
    EXPECT_EQ(Control<QPushButton>("Connect")->text(), "&Connect");
    EXPECT_TRUE(Control("Port")->isEnabled());
    EXPECT_TRUE(Control("Baud")->isEnabled());
    // The port the user chose stays selected after the failure.
    EXPECT_EQ(Control<QComboBox>("Port")->currentText(), "COM1");
    EXPECT_EQ(unit.received(), "STOP\rOK\r");
}

TEST_F(ConnectedWindow, AComNameWithoutDeviceIsUnableToConnect)
{
    // Index 15 is COM16, which has no device in the settings.
    Control<QComboBox>("Port")->setCurrentIndex(15);
    Click("Connect");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(window->StatusText(), "Unable To Connect");
    EXPECT_EQ(Control<QComboBox>("Port")->currentText(), "COM16");
    EXPECT_EQ(unit.received(), "");
    EXPECT_TRUE(OutputLines().last().startsWith("COM16 maps to no device on this machine"))
        << OutputLines().last().toStdString();
}

// The Output pane shows some 30 characters of a line: the reason of a failed connect is also shown
// whole, in the status bar (its text and tooltip), and in a message box when something has to be
// done outside the window.
TEST_F(ConnectedWindow, TheWholeReasonOfAFailedConnectCanBeRead)
{
    const auto reason = [&] { return window->findChild<QLabel*>("StatusReason"); };
    const auto box = [&] { return window->findChild<QMessageBox*>("ErrorBox"); };
    sim::Faults silent;
    silent.silent = true;
    unit.setFaults(silent);
    Click("Connect");
    ASSERT_TRUE(WaitForTransaction());
    const QString noAnswer = OutputLines().last();
    ASSERT_TRUE(noAnswer.endsWith("check the rate and the cable.")) << noAnswer.toStdString();
    ASSERT_NE(reason(), nullptr);
    EXPECT_EQ(reason()->text(), noAnswer);
    EXPECT_EQ(reason()->toolTip(), noAnswer);
    // A silent unit gets no message box; the reason is shown only in the pane and the status bar.
    EXPECT_EQ(box(), nullptr) << "trying again is all it takes";

    Control<QComboBox>("Port")->setCurrentIndex(15);
    Click("Connect");
    ASSERT_TRUE(WaitForTransaction());
    const QString noDevice = OutputLines().last();
    ASSERT_TRUE(noDevice.startsWith("COM16 maps to no device")) << noDevice.toStdString();
    EXPECT_EQ(reason()->text(), noDevice);
    // A port without a device opens the error box, and the box shows the same text.
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->text(), noDevice);

    box()->close();
    // The faults are cleared before reconnecting on the first port.
    unit.setFaults({});
    Control<QComboBox>("Port")->setCurrentIndex(0);
    ASSERT_TRUE(ConnectNow());
    // A successful connect empties the reason label.
    EXPECT_EQ(reason()->text(), "");
}

TEST_F(ConnectedWindow, EnterInTheBaudBoxConnects)
{
    QTest::keyClick(Control("Baud"), Qt::Key_Return);
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_TRUE(window->Connected());
    // Return starts the connect and the key press is consumed, so the rate text stays as it was.
    EXPECT_EQ(Control<QLineEdit>("Baud")->text(), "115200") << "the key is consumed";
}

// While Connect is disabled (the programming window is shown), no path starts a connect.
TEST_F(ConnectedWindow, NothingConnectsWhileConnectIsDisabled)
{
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"Enter in Baud", [&] { QTest::keyClick(Control("Baud"), Qt::Key_Return); }},
        {"a queued call", [&] {
             bool served = false;
             // The connect call is queued behind the event loop, as a deferred click would be.
             QMetaObject::invokeMethod(controller.get(), &link::LinkController::ConnectClick, Qt::QueuedConnection);
             // Posted after the connect call, so once served is true the queued connect has
             // already run.
             QMetaObject::invokeMethod(window.get(), [&] { served = true; }, Qt::QueuedConnection);
             ASSERT_TRUE(QTest::qWaitFor([&] { return served; }, kTransactionMs));
         }},
    };
    // Both paths are tried while the button is off, and none of them may start a transaction or
    // send a byte.
    Control("Connect")->setEnabled(false);
    for (const auto& [path, press] : paths) {
        press();
        EXPECT_FALSE(controller->Busy()) << path;
        EXPECT_EQ(window->StatusText(), "") << path;
        EXPECT_EQ(Control<QPushButton>("Connect")->text(), "&Connect") << path;
    }
    EXPECT_EQ(unit.received(), "");
}

TEST_F(ConnectedWindow, QuickConnectSendsNothingAndKeepsTheStream)
{
    // With QuickCon checked, the connect writes nothing, so the stream keeps flowing.
    Control<QCheckBox>("QuickCon")->setChecked(true);
    ASSERT_TRUE(ConnectNow());

    ASSERT_TRUE(QTest::qWaitFor([&] { return OutputLines().size() > 3; }, 5000));
    EXPECT_EQ(unit.received(), "");
    EXPECT_TRUE(Control<QLineEdit>("Copyright")->text().isEmpty()) << "no query";
    EXPECT_TRUE(Control("OK")->isEnabled());
}

TEST_F(ConnectedWindow, GetInfoStopsTheOutputAndQueriesBetweenItsLines)
{
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();

    Click("RegetInfo");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(unit.received(), "Stop\nStop\nGet Configuration?\nGet ID?\n");
    const QStringList lines = OutputLines();
    const auto reget = lines.indexOf("Reget Info");
    ASSERT_GE(reget, 0);
    EXPECT_GT(lines.indexOf("Done"), reget);
    // The two Stops go out without echo, so no ">Stop" line appears.
    EXPECT_FALSE(lines.contains(">Stop")) << "the two stops are not echoed";
}

TEST_F(ConnectedWindow, TheWindowPaintsButTakesNoInputDuringAConnect)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms timer: more than ten ticks over the connect shows that the event loop kept running.
    ticker.start(20);

    Click("Connect");
    QTest::qWait(300);
    // ClearWindow is clicked while the connect is still running, and the check below shows that
    // this click was held off.
    Click("ClearWindow");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_GT(ticks, 10) << "the event loop kept running";
    EXPECT_TRUE(OutputLines().contains("Output")) << "the click during the connect was held off";
    EXPECT_TRUE(window->Connected());
}

TEST_F(ConnectedWindow, UnknownKeysAreShownWithFullAccessOnly)
{
    ASSERT_TRUE(ConnectNow());
    // Without full access, unknown keys stay hidden.
    EXPECT_FALSE(window->Output().Text().contains("UNKNOWN CMD="));
    // This click disconnects, so the next connect starts fresh with full access.
    Click("Connect");

    UseFullAccess();
    ASSERT_TRUE(ConnectNow());
    // The pane keeps its last 29 lines: the identity report's keys end it.
    const QStringList lines = OutputLines();
    const auto unknown = lines.indexOf("UNKNOWN CMD=Filter Taps");
    ASSERT_GE(unknown, 0) << window->Output().Text().toStdString();
    // The line after an unknown key must carry its value.
    EXPECT_TRUE(lines.at(unknown + 1).startsWith("VAL=")) << lines.at(unknown + 1).toStdString();
}

TEST_F(ConnectedWindow, TheCloseBoxWhileReceivingResumesTheOutputAndEndsWithStatusZero)
{
    ASSERT_TRUE(ConnectNow());
    unit.setOutputOn(true);
    unit.clearReceived();

    // The window is shown first, so that close() acts on a visible window and ends the program.
    window->show();
    QTimer::singleShot(200, window.get(), [&] { window->close(); });
    // A guard that exits with status 1 after 10 s, so a hang fails the check instead of blocking
    // the run.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "closing the main window ends the program";
    // The controller is reset before the window, and Start must arrive once both are gone.
    controller.reset();
    window.reset();

    EXPECT_TRUE(unit.waitForReceived("Start\n", 2s));
    EXPECT_EQ(unit.received(), "Start\n");
}

TEST_F(ConnectedWindow, ExitWhileReceivingEndsTheEventLoopWithStatusZeroAndSendsNothing)
{
    ASSERT_TRUE(ConnectNow());
    unit.setOutputOn(true);
    unit.clearReceived();

    // Unlike closing the window, Exit ends the event loop and sends no Start.
    QTimer::singleShot(200, window.get(), [&] { window->Exit1Click(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    controller.reset();
    window.reset();

    EXPECT_EQ(unit.received(), "");
}

}  // namespace
}  // namespace qz5::test
