// The mouse wheel over the lists that send to the unit, against the simulated unit on a real
// pseudo-terminal: what the unit receives, byte for byte.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ConnectedWindow.h"

namespace qz5::config {
namespace {

using namespace std::chrono_literals;

// One notch of a standard wheel, as Qt reports angleDelta in eighths of a degree.
constexpr int kNotch = 120;

class DropDownWheel : public testsupport::ConnectedWindow {
protected:
    DropDownWheel() : ConnectedWindow(testsupport::QuietUnit(), test::Pauses::Recorded) {}

    // The window must be shown and active, or focus and wheel handling would not behave as they do
    // for a user.
    void SetUp() override
    {
        ConnectedWindow::SetUp();
        ASSERT_TRUE(ConnectNow());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Clearing after the connection leaves the handshake out of every compared string.
        unit.clearReceived();
    }

    QComboBox* List(const char* name) { return window->findChild<QComboBox*>(name); }

    static void TurnWheelDown(QComboBox* list, int notches)
    {
        const QPointF centre = QRectF(list->rect()).center();
        for (int i = 0; i < notches; ++i) {
            // A negative y delta is the wheel turned toward the user, which moves a QComboBox to
            // later items. The event goes straight to the list, so the real pointer never moves.
            QWheelEvent wheel(centre, list->mapToGlobal(centre), {}, {0, -kNotch}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        }
    }

    static void Focus(QWidget* control)
    {
        control->setFocus(Qt::OtherFocusReason);
        // setFocus can take effect only after events are processed, so the helper waits for it.
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
    }

    // What the unit has received, up to and with a marker line sent after everything before it.
    std::string ReceivedUpToAMarker()
    {
        // OK is clicked after every earlier send, so once "OK\n" arrives, all earlier lines have
        // arrived too; the returned string ends with that marker.
        Click("OK");
        EXPECT_TRUE(unit.waitForReceived("OK\n", 2s)) << unit.received();
        return unit.received();
    }
};

TEST_F(DropDownWheel, AListWithoutTheFocusIgnoresTheWheel)
{
    Focus(window->findChild<QLineEdit*>("MaxSpeed"));
    // The focus is held by a line edit, so neither list may change its index, take the focus, or
    // send anything but the marker.
    for (const char* name : {"NewBaudRate", "SerialProtocol"}) {
        const int before = List(name)->currentIndex();
        TurnWheelDown(List(name), 3);
        EXPECT_EQ(List(name)->currentIndex(), before) << name;
        EXPECT_FALSE(List(name)->hasFocus()) << name;
    }
    EXPECT_EQ(ReceivedUpToAMarker(), "OK\n");
}

TEST_F(DropDownWheel, TheFocusedListSendsTheWheelsChoiceOnceWhenLeftOrOnEnter)
{
    auto* protocol = List("SerialProtocol");
    for (const Qt::Key commit : {Qt::Key_Tab, Qt::Key_Return}) {
        Focus(protocol);
        // Three notches should move the selection three places, for example from index 3 to 6.
        const int chosen = protocol->currentIndex() + 3;
        TurnWheelDown(protocol, 3);
        EXPECT_EQ(protocol->currentIndex(), chosen);
        // Tab leaves the list and Return commits it; each must send the chosen index exactly once.
        QTest::keyClick(protocol, commit);

        EXPECT_EQ(ReceivedUpToAMarker(), "Serial Protocol: " + std::to_string(chosen) + "\nOK\n") << commit;
        // Clearing here lets the second pass compare only its own traffic.
        unit.clearReceived();
    }
}

}  // namespace
}  // namespace qz5::config
