// The main window's start, its Output pane button, closing and exiting, and the settings it keeps.

#include "MainWindowFixture.h"

#include "app/TForm1.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

namespace qz5::app {
namespace {

using testing::Find;
using testing::MainWindowTest;
using testing::PageShown;

TEST_F(MainWindowTest, FirstRunShowsTheDefaults)
{
    // Built from the fixture's settings, which hold no saved values here. Only the General and ID
    // pages are shown, and the Output pane starts with the text "Output", matching the layout
    // table. Access flags are default-constructed, and no error box appears.
    TForm1 window;
    EXPECT_EQ(Find<QComboBox>(window, "Port")->currentText(), QLatin1String("COM1"));
    EXPECT_EQ(Find<QLineEdit>(window, "Baud")->text(), QLatin1String("9600"));
    EXPECT_EQ(Find<QLineEdit>(window, "password")->text(), QString());
    EXPECT_EQ(Find<QTabWidget>(window, "PageControl1")->currentWidget()->objectName(),
              QLatin1String("Tab_General"));
    const std::pair<const char*, bool> pages[] = {
        {"Tab_General", true}, {"Tab_TLX", false},    {"Tab_TimeDate", false}, {"Tab_Logs", false},
        {"Tab_Master", false}, {"Tab_CAS", false},    {"Tab_Debug", false},    {"Tab_ID", true},
    };
    for (const auto& [page, shown] : pages)
        EXPECT_EQ(PageShown(window, page), shown) << page;
    // Vgunn is in the layout table as a connected control, yet it starts hidden.
    for (const char* hidden : {"QuickCon", "pwd", "password", "Vgunn", "VgunnLabel"})
        EXPECT_TRUE(Find(window, hidden)->isHidden()) << hidden;
    EXPECT_EQ(window.StatusText(), QString());
    EXPECT_EQ(window.Output().Text(), QLatin1String("Output"));
    EXPECT_FALSE(window.Connected());
    EXPECT_EQ(window.Access(), settings::AccessFlags{});
    EXPECT_EQ(window.windowTitle(), QLatin1String("QZ5 Config Program 1.0.11b"));
    EXPECT_TRUE(ErrorBoxes().isEmpty());
}

TEST_F(MainWindowTest, ClearWindowRemovesEveryLineAlsoTheFirst)
{
    TForm1 window;
    // After clearing, the next line must be the whole text, "Done", without a blank line before
    // it. The initial "Output" must be gone as well.
    window.Output().AppendLine(QStringLiteral("Connected"));
    Find<QPushButton>(window, "ClearWindow")->click();
    EXPECT_EQ(window.Output().Text(), QString());
    window.Output().AppendLine(QStringLiteral("Done"));
    EXPECT_EQ(window.Output().Text(), QLatin1String("Done"));
}

// Asks for the accessible Name by default. The result is empty when the widget has no accessible
// interface.
QString Announced(QWidget* control, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(text) : QString();
}

TEST_F(MainWindowTest, AScreenReaderHearsWhatTheConnectButtonAndStatusBarShowNow)
{
    TForm1 window;
    auto* connectButton = Find<QPushButton>(window, "Connect");
    auto* status = Find<QLabel>(window, "StatusText");
    // The status label's announced name must follow each new text at once. For the button,
    // "&Connect" is announced as "Connect", without the mnemonic mark.
    for (const char* shown : {"Connecting", "Unable To Connect", "Connected"}) {
        window.SetStatusText(QLatin1String(shown));
        EXPECT_EQ(Announced(status), QLatin1String(shown));
    }
    connectButton->setText(QStringLiteral("Disconnect"));
    EXPECT_EQ(Announced(connectButton), QLatin1String("Disconnect"));
    connectButton->setText(QStringLiteral("&Connect"));
    EXPECT_EQ(Announced(connectButton), QLatin1String("Connect"));
}

TEST_F(MainWindowTest, AnEditBoxReachedByKeyboardHasItsTextSelected)
{
    TForm1 window;
    window.show();
    // The window is made active so key and focus events reach it. Reaching Baud by Tab must select
    // all its text, so typing "19200" replaces "9600" instead of adding to it.
    QApplication::setActiveWindow(&window);
    auto* port = Find<QComboBox>(window, "Port");
    auto* baud = Find<QLineEdit>(window, "Baud");
    port->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(baud->hasSelectedText());
    QTest::keyClick(port, Qt::Key_Tab);
    ASSERT_TRUE(baud->hasFocus());
    EXPECT_EQ(baud->selectedText(), QLatin1String("9600"));
    QTest::keyClicks(baud, QStringLiteral("19200"));
    EXPECT_EQ(baud->text(), QLatin1String("19200"));
}

void TypeBaud(TForm1& window, const QString& text)
{
    Find<QLineEdit>(window, "Baud")->setText(text);
}

// Builds a new window, which reads back whatever an earlier window saved.
QString BaudAfterRestart()
{
    const TForm1 window;
    return Find<QLineEdit>(window, "Baud")->text();
}

TEST_F(MainWindowTest, ClosingSavesTheBaudRateAndExitDoesNot)
{
    {
        TForm1 window;
        TypeBaud(window, QStringLiteral("19200"));
        window.close();
    }
    EXPECT_EQ(BaudAfterRestart(), QLatin1String("19200"));
    {
        TForm1 window;
        TypeBaud(window, QStringLiteral("4800"));
        // singleShot(0) runs Exit1Click inside the event loop, so exec returns only once the exit
        // ends the loop, with code 0. Exit does not save, so the "4800" typed before it is lost
        // and the earlier "19200" remains.
        QTimer::singleShot(0, &window, [&window] { window.Exit1Click(); });
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_EQ(BaudAfterRestart(), QLatin1String("19200"));
}

TEST_F(MainWindowTest, AnEmptyBaudRateComesBackAs9600)
{
    {
        TForm1 window;
        TypeBaud(window, QString());
        window.close();
    }
    EXPECT_EQ(BaudAfterRestart(), QLatin1String("9600"));
}

TEST_F(MainWindowTest, ClosingWhileConnectedHasTheUnitResumeItsOutput)
{
    struct Case {
        bool connected;
        bool exit;
        std::vector<std::string> sent;
    };
    // Only a connected window that is closed sends "Start\n". A disconnected close, or an exit
    // followed by close, sends nothing. The sender records commands instead of writing to a port.
    const Case cases[] = {
        {true, false, {"Start\n"}},
        {false, false, {}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sent;
        {
            TForm1 window;
            window.SetCommandSender([&sent](const std::string& command) { sent.push_back(command); });
            window.SetConnected(c.connected);
            if (c.exit) {
                QTimer::singleShot(0, &window, [&window] { window.Exit1Click(); });
                QApplication::exec();
            }
            window.close();
        }
        EXPECT_EQ(sent, c.sent) << "connected " << c.connected << ", exit " << c.exit;
    }
}

TEST_F(MainWindowTest, TheChosenPortIsSelectedAgainAtTheNextStart)
{
    {
        TForm1 window;
        auto* port = Find<QComboBox>(window, "Port");
        // Five Down presses from COM1 reach index 5, COM6. The later setCurrentIndex(9) is made by
        // code, not by the user, so the restart still shows COM6.
        for (int step = 0; step < 5; ++step)
            QTest::keyClick(port, Qt::Key_Down);
        ASSERT_EQ(port->currentText(), QLatin1String("COM6"));
        port->setCurrentIndex(9);  // not the user's choice: not kept
    }
    const TForm1 restarted;
    EXPECT_EQ(Find<QComboBox>(restarted, "Port")->currentText(), QLatin1String("COM6"));
}

TEST_F(MainWindowTest, APortValueThatIsNoNumberIsReportedAndTheFirstPortChosen)
{
    // Only the port is bad. Exactly one error is reported, the port falls back to COM1, and the
    // baud rate from the same file is still read.
    WriteSettingsFile("[General]\nport=abc\nbaud=19200\n");
    const TForm1 window;
    const QStringList errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QLatin1String("'Port'"))) << errors.front().toStdString();
    EXPECT_EQ(Find<QComboBox>(window, "Port")->currentText(), QLatin1String("COM1"));
    EXPECT_EQ(Find<QLineEdit>(window, "Baud")->text(), QLatin1String("19200"));
}

TEST_F(MainWindowTest, ADamagedSettingsFileIsReportedOnceAndTheWindowStillCloses)
{
    // The missing ']' makes the file unreadable. This is reported once at start, and the port
    // keeps its default. Closing still succeeds and hides the window, and saving reports that the
    // file is left as it is rather than written over.
    WriteSettingsFile("[General\nport=3\n");
    TForm1 window;
    ASSERT_EQ(ErrorTexts().size(), 1);
    EXPECT_TRUE(ErrorTexts().front().contains(QLatin1String("QZ5Config.ini")));
    EXPECT_EQ(Find<QComboBox>(window, "Port")->currentText(), QLatin1String("COM1"));

    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    const QStringList errors = ErrorTexts();
    EXPECT_TRUE(errors.contains(QLatin1String("Failed to set data for 'Baud': the file could not be read, so it is left as it is"))) << errors.join('|').toStdString();
}

TEST_F(MainWindowTest, AltBackspaceOpensThePasswordWindowBesideTheMainWindow)
{
    TForm1 window;
    QWidget passwordWindow(nullptr, Qt::Window);
    QWidget aboutBox(nullptr, Qt::Window);
    // AttachWindows hands in the password window and the about box. Alt+Backspace shows only the
    // password window, 100 pixels right and down from the main window. The about box appears only
    // when About1 is triggered.
    window.AttachWindows(passwordWindow, aboutBox);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_TRUE(passwordWindow.isVisible());
    EXPECT_EQ(passwordWindow.pos(), window.pos() + QPoint(100, 100));
    EXPECT_FALSE(aboutBox.isVisible());

    window.findChild<QAction*>("About1")->trigger();
    EXPECT_TRUE(aboutBox.isVisible());
}

}  // namespace
}  // namespace qz5::app
