// The link controller built from a few real controls, an Output pane and a stand-in for the window
// around them, without the main window, against the simulated unit on a real pseudo-terminal.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../../settings/SettingsProfile.h"
#include "SimulatedUnit.h"
#include "common/widgets/ActionGate.h"
#include "common/widgets/OutputPane.h"
#include "link/widgets/LinkController.h"

namespace qz5::test {
namespace {

// The window around the link's controls: what the link asks of it, in order.
class RecordedWindow : public link::ConnectionLook, public link::ReportWindow {
public:
    bool Connected() const override { return connected; }
    void SetConnected(bool on) override
    {
        connected = on;
        events.push_back(on ? "connected" : "flag cleared");
    }
    void SetConnectedControls(bool on) override { events.push_back(on ? "controls on" : "controls off"); }
    void SetStatusText(const QString& text) override { events.push_back("status " + text.toStdString()); }
    // Only the key is kept; the value is ignored.
    void ApplyReportPair(const std::string& key, const std::string&) override { keys.push_back(key); }
    void ShowCopyright(const QString& line) override { copyright = line; }
    // Returning false keeps lines the link does not recognise out of the Output pane.
    bool ShowsUnrecognisedLines() const override { return false; }
    void HideReportedPages() override { events.push_back("hide pages"); }

    bool connected = false;
    std::vector<std::string> events;
    std::vector<std::string> keys;
    QString copyright;
};

class LinkControllerAlone : public ::testing::Test {
protected:
    LinkControllerAlone()
    {
        // Pointing the config home at the temporary directory makes the hand-written file the only
        // settings read, and that file maps COM1 to the unit's pseudo-terminal.
        qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
        settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                       "[ports]\nCOM1=" + QByteArray::fromStdString(unit.devicePath()) + "\n");
        // COM2 has no mapping in the settings file.
        port->addItems({"COM1", "COM2"});
        baud->setText("115200");
        selectedSerial->setEditable(true);
        selectedSerial->addItem("None");
        // The controller is built last, after every control exists; window is passed twice, once
        // as the connection look and once as the report window.
        controller = std::make_unique<link::LinkController>(
            link::LinkControls{port, baud, connectButton, getInfo, quickConnect, selectedSerial, logTestRepeat,
                               statusBar},
            output, gate, window, window);
    }

    bool ClickAndWait(QPushButton* button)
    {
        button->click();
        // Waits up to 10 s for the controller to stop being busy, and returns false if it never
        // does.
        return QTest::qWaitFor([&] { return !controller->Busy(); }, 10000);
    }

    static sim::UnitOptions QuietUnit()
    {
        sim::UnitOptions options;
        // With output off the unit sends no stream, so every byte in the checks is a reply.
        options.outputOn = false;
        return options;
    }

    QTemporaryDir profile;
    sim::SimulatedUnit unit{QuietUnit()};
    QWidget frame;
    // Each control is a child of frame and is deleted along with it.
    QComboBox* port = new QComboBox(&frame);
    QLineEdit* baud = new QLineEdit(&frame);
    QPushButton* connectButton = new QPushButton(QStringLiteral("&Connect"), &frame);
    QPushButton* getInfo = new QPushButton(&frame);
    QCheckBox* quickConnect = new QCheckBox(&frame);
    QComboBox* selectedSerial = new QComboBox(&frame);
    QCheckBox* logTestRepeat = new QCheckBox(&frame);
    QStatusBar* statusBar = new QStatusBar(&frame);
    QPlainTextEdit* pane = new QPlainTextEdit(&frame);
    common::OutputPane output{pane};
    common::ActionGate gate{frame, {}};
    RecordedWindow window;
    // Declared last, so it is destroyed first, before frame deletes the controls it points to.
    std::unique_ptr<link::LinkController> controller;
};

TEST_F(LinkControllerAlone, ConnectsShowsTheReportAndDisconnects)
{
    ASSERT_TRUE(ClickAndWait(connectButton));

    EXPECT_EQ(unit.received(), "STOP\rOK\rGet Configuration?\nGet ID?\n");
    // The status changes to Connecting before the flag is set, and the controls are turned on only
    // after the pages are hidden.
    EXPECT_EQ(window.events, (std::vector<std::string>{"status Connecting", "connected", "status Connected",
                                                       "hide pages", "controls on"}));
    EXPECT_FALSE(window.keys.empty());
    EXPECT_TRUE(window.copyright.startsWith("Copyright")) << window.copyright.toStdString();
    EXPECT_TRUE(output.Text().split('\n').contains("Connected"));
    EXPECT_EQ(connectButton->text(), "Disconnect");

    unit.clearReceived();
    window.events.clear();
    connectButton->click();
    // A click while connected disconnects, and the disconnect sends Start.
    EXPECT_TRUE(unit.waitForReceived("Start\n", std::chrono::seconds(2)));
    EXPECT_EQ(unit.received(), "Start\n");
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"status Disconnected", "controls off", "flag cleared"}));
    EXPECT_EQ(connectButton->text(), "&Connect");
}

// The unit typed into the selected-serial box is the link's address from that moment on.
TEST_F(LinkControllerAlone, ATypedSerialNumberAddressesTheNextCommands)
{
    ASSERT_TRUE(ClickAndWait(connectButton));
    unit.clearReceived();

    // The text in the box is read at the next command, so all four GetInfo commands go out
    // wrapped.
    selectedSerial->setEditText("1234");
    ASSERT_TRUE(ClickAndWait(getInfo));

    EXPECT_EQ(unit.received(), "(1234, Stop)\n(1234, Stop)\n(1234, Get Configuration?)\n(1234, Get ID?)\n");
}

}  // namespace
}  // namespace qz5::test
