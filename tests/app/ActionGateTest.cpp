// While a blocking sequence runs, the main window's controls take no action by any path: a press
// through the accessibility interface, a queued call, a timer. What the unit receives shows it,
// byte for byte, against the simulated unit on a real pseudo-terminal.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "CaseName.h"
#include "ConnectedWindow.h"
#include "common/widgets/ActionGate.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace qz5::test {
namespace {

const std::string kGetInfo = "Stop\nStop\nGet Configuration?\nGet ID?\n";

// The pauses of a sequence wait until the test lets them go, so the test acts while it is under way.
class HeldSequence : public testsupport::ConnectedWindow {
public:
    HeldSequence() : testsupport::ConnectedWindow(testsupport::QuietUnit(), Pauses::Recorded) {}
    // A held pause is let go before the window goes, which waits for its sequence.
    void TearDown() override
    {
        LetGo();
        ConnectedWindow::TearDown();
    }

    void HoldPauses()
    {
        OnEachPause([this](std::chrono::milliseconds) {
            std::unique_lock lock(holdMutex_);
            ++pausesReached_;
            letGo_.wait(lock, [this] { return released_; });
        });
    }

    bool WaitUntilHeld()
    {
        return QTest::qWaitFor([this] {
            std::lock_guard lock(holdMutex_);
            return pausesReached_ > 0;
        }, kTransactionMs);
    }

    void LetGo()
    {
        std::lock_guard lock(holdMutex_);
        released_ = true;
        letGo_.notify_all();
    }

    QAbstractButton* Button(const char* name) { return window->findChild<QAbstractButton*>(QLatin1String(name)); }

    // A press as a screen reader makes it: Qt clicks the button from a timer a moment later.
    void PressAccessibly(const char* name, int times = 1)
    {
        QAbstractButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
        ASSERT_NE(actions, nullptr) << name;
        for (int i = 0; i < times; ++i) {
            actions->doAction(QAccessibleActionInterface::pressAction());
            ASSERT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, kTransactionMs)) << name;
        }
    }

    void ClickFromATimer(const char* name)
    {
        QTimer::singleShot(0, Button(name), &QAbstractButton::click);
        ServeQueuedCalls();
    }

    void GetInfoByAQueuedCall()
    {
        QMetaObject::invokeMethod(controller.get(), &link::LinkController::RegetInfoClick, Qt::QueuedConnection);
        ServeQueuedCalls();
    }

    // Runs what the event loop holds for the window now: queued calls and zero timers.
    static void ServeQueuedCalls()
    {
        bool served = false;
        QMetaObject::invokeMethod(qApp, [&served] { served = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&served] { return served; }, kTransactionMs));
    }

private:
    std::mutex holdMutex_;
    std::condition_variable letGo_;
    int pausesReached_ = 0;
    bool released_ = false;
};

struct HeldCase {
    const char* name;
    const char* sequence;  // the button that starts the sequence
    std::function<void(HeldSequence&)> meanwhile;
    std::string received;  // everything the unit receives from the sequence on
};

void PrintTo(const HeldCase& heldCase, std::ostream* out)
{
    *out << heldCase.name;
}

class ActionsDuringASequence : public HeldSequence, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(ActionsDuringASequence, TakeNoEffect)
{
    const HeldCase& heldCase = GetParam();
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();
    HoldPauses();

    Button(heldCase.sequence)->click();
    ASSERT_TRUE(WaitUntilHeld());
    heldCase.meanwhile(*this);
    LetGo();
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(unit.received(), heldCase.received);
    EXPECT_TRUE(window->Connected());
    EXPECT_EQ(OutputLines().last(), "Done");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ActionsDuringASequence,
    ::testing::Values(
        HeldCase{"GetInfoPressedFiveTimes", "RegetInfo", [](HeldSequence& t) { t.PressAccessibly("RegetInfo", 5); },
                 kGetInfo},
        HeldCase{"RebootPressedDuringDefaults", "Defaults", [](HeldSequence& t) { t.PressAccessibly("Reboot"); },
                 "Defaults\n" + kGetInfo},
        HeldCase{"DisconnectPressed", "RegetInfo", [](HeldSequence& t) { t.PressAccessibly("Connect"); }, kGetInfo},
        HeldCase{"UnitChosenByAPress", "RegetInfo", [](HeldSequence& t) { t.PressAccessibly("KPH"); }, kGetInfo},
        HeldCase{"GetInfoClickedFromATimer", "RegetInfo", [](HeldSequence& t) { t.ClickFromATimer("RegetInfo"); },
                 kGetInfo},
        HeldCase{"GetInfoByAQueuedCall", "RegetInfo", [](HeldSequence& t) { t.GetInfoByAQueuedCall(); }, kGetInfo}),
    testsupport::CaseName());

using ClosingDuringASequence = HeldSequence;
using NestedLoops = HeldSequence;

TEST_F(ClosingDuringASequence, TheCloseBoxTakesEffectWhenTheSequenceEnds)
{
    ASSERT_TRUE(ConnectNow());
    window->show();
    unit.clearReceived();
    HoldPauses();

    Button("RegetInfo")->click();
    ASSERT_TRUE(WaitUntilHeld());
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the sequence is still under way";
    LetGo();
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kTransactionMs));
    EXPECT_TRUE(unit.waitForReceived(kGetInfo + "Start\n", std::chrono::milliseconds(kTransactionMs)))
        << unit.received();
    EXPECT_EQ(unit.received(), kGetInfo + "Start\n");
}

TEST_F(ClosingDuringASequence, ExitEndsTheProgramOnceTheSequenceHasEnded)
{
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();
    HoldPauses();

    Button("RegetInfo")->click();
    ASSERT_TRUE(WaitUntilHeld());
    bool busyAtExit = true;
    const auto atExit = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { busyAtExit = controller->Busy(); });
    QTimer::singleShot(0, window.get(), [&] {
        window->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
        LetGo();
    });
    QTimer::singleShot(kTransactionMs, window.get(), [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QObject::disconnect(atExit);

    EXPECT_FALSE(busyAtExit);
    EXPECT_EQ(unit.received(), kGetInfo) << "nothing is sent on Exit";
    EXPECT_EQ(OutputLines().last(), "Done");
}

// An action that waits in an event loop of its own (for a thread, say) lets no other action of the
// window run from that loop.
TEST_F(NestedLoops, NoActionRunsFromALoopNestedInAnother)
{
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();

    window->Gate().Act([this] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            Button("RegetInfo")->click();
            loop.quit();
        });
        loop.exec();
    });

    EXPECT_FALSE(controller->Busy());
    EXPECT_EQ(unit.received(), "");
}

}  // namespace
}  // namespace qz5::test
