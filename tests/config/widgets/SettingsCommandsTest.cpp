// The user's changes of settings: what each family of controls sends, and what it does not.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "SettingsWindowFixture.h"

namespace qz5::config {
namespace {

using Lines = std::vector<std::string>;

// Adds TypeAndEnter, which replaces a box's text before sending it.
class SettingsCommands : public testing::SettingsWindowTest {
protected:
    // Replaces the box's text as a user would, then presses Enter.
    void TypeAndEnter(const char* box, const QString& text)
    {
        auto* edit = Control<QLineEdit>(box);
        edit->selectAll();
        // Emptying the box first means the typed text replaces the old one. An emptied box can be
        // corrected to "0" with it selected, and the next key then replaces that.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(SettingsCommands, EnterSendsTheBoxsLineForEachFamily)
{
    struct Case {
        const char* box;
        const char* typed;
        const char* line;
        const char* shownAfter;
    };
    // Each row: box, typed text, line sent, text shown after. 5.23456 is sent as 5.234 but stays
    // typed in the box. "abc" sends 0, "0042" sends 42 and the box is rewritten to 42, and 12.7 in
    // a count sends 0. 0.9 goes out as a single-precision value, 0.899999976158142. 20 is capped
    // at 17, 12000 at 9999, and 7 is sent as 7.0.
    const Case cases[] = {
        {"v5v2", "5.23456", "5V2: 5.234\n", "5.23456"},
        {"NoiseCeiling", "abc", "Noise Ceiling: 0\n", "abc"},
        {"Bitshift", "0042", "Bitshift: 42\n", "42"},
        {"DeltaLockCount", "12.7", "Delta Lock Count: 0\n", "0"},
        {"CosHorz", "0.9", "Horizontal: 0.899999976158142\n", "0.9"},
        {"CosVert", "0.5", "Vertical: 0.5\n", "0.5"},
        {"MaxSpeed", "12.5", "Maximum Speed: 12.5\n", "12.5"},
        {"MinSpeed", "7", "Minimum Speed: 7.0\n", "7"},
        {"Sensitivity", "20", "Sensitivity: 17\n", "17"},
        {"UpdateRate", "250", "Update Rate: 250\n", "250"},
        {"SpeedHoldTime", "12000", "Data Hold Time: 9999\n", "9999"},
        {"CustomProtocol", "DSSS.S", "Custom Protocol: DSSS.S\n", "DSSS.S"},
    };
    for (const Case& c : cases) {
        TypeAndEnter(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(TakeSent(), Lines{c.line}) << c.box << " " << c.typed;
        EXPECT_EQ(Control<QLineEdit>(c.box)->text(), QLatin1String(c.shownAfter)) << c.box;
    }
}

TEST_F(SettingsCommands, KeysOtherThanEnterSendNothing)
{
    // Typing then pressing Tab leaves each box without sending.
    for (const char* box : {"v5v2", "Bitshift", "CosHorz", "MaxSpeed", "UpdateRate", "CustomProtocol"}) {
        QTest::keyClicks(Control<QLineEdit>(box), QStringLiteral("12"));
        QTest::keyClick(Control<QLineEdit>(box), Qt::Key_Tab);
    }
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(SettingsCommands, ASignAfterThePointShowsTheMessageAndSendsNothing)
{
    // The error message is raised and the line is not sent.
    TypeAndEnter("CosHorz", QStringLiteral("1.-5"));
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("'1.-5' is not a valid floating point value")});
}

TEST_F(SettingsCommands, TypingIsKeptInRangeAsItHappens)
{
    auto* rate = Control<QLineEdit>("UpdateRate");
    // The cleared box is corrected to a selected "0", so typing 5 gives "5". Adding "000" would
    // make 5000, so the text is capped at 999.
    rate->clear();
    EXPECT_EQ(rate->text(), "0");
    EXPECT_EQ(rate->selectedText(), "0");
    QTest::keyClicks(rate, QStringLiteral("5"));
    EXPECT_EQ(rate->text(), "5");
    QTest::keyClicks(rate, QStringLiteral("000"));
    EXPECT_EQ(rate->text(), "999");

    auto* speed = Control<QLineEdit>("MaxSpeed");
    speed->selectAll();
    // "55." is kept as an unfinished number. "x" is not a number, so the box falls back to a
    // selected "0"; sensitivity 0 is raised to a selected "1".
    QTest::keyClicks(speed, QStringLiteral("55."));
    EXPECT_EQ(speed->text(), "55.");
    QTest::keyClicks(speed, QStringLiteral("5"));
    EXPECT_EQ(speed->text(), "55.5");
    QTest::keyClick(speed, Qt::Key_Return);
    EXPECT_EQ(TakeSent(), Lines{"Maximum Speed: 55.5\n"});
    speed->selectAll();
    QTest::keyClicks(speed, QStringLiteral("x"));
    EXPECT_EQ(speed->text(), "0");
    EXPECT_EQ(speed->selectedText(), "0");

    auto* sensitivity = Control<QLineEdit>("Sensitivity");
    sensitivity->selectAll();
    QTest::keyClicks(sensitivity, QStringLiteral("0"));
    EXPECT_EQ(sensitivity->text(), "1");
    EXPECT_EQ(sensitivity->selectedText(), "1");
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(SettingsCommands, EnterInAnEmptySpeedBoxSendsItsDefault)
{
    Control<QLineEdit>("MaxSpeed")->clear();  // the range correction leaves 0
    // clear is corrected to "0", but setText with an empty string leaves the box truly empty.
    // Enter then sends the defaults: 200.0 for the maximum and 5.0 for the minimum. The keypad
    // Enter key acts like Return.
    Control<QLineEdit>("MaxSpeed")->setText(QString());
    EXPECT_EQ(Control<QLineEdit>("MaxSpeed")->text(), "");
    QTest::keyClick(Control<QLineEdit>("MaxSpeed"), Qt::Key_Return);
    QTest::keyClick(Control<QLineEdit>("MinSpeed"), Qt::Key_Backspace);
    Control<QLineEdit>("MinSpeed")->setText(QString());
    QTest::keyClick(Control<QLineEdit>("MinSpeed"), Qt::Key_Enter);
    EXPECT_EQ(TakeSent(), (Lines{"Maximum Speed: 200.0\n", "Minimum Speed: 5.0\n"}));
}

TEST_F(SettingsCommands, ARadioGroupSendsOncePerChangeOfSelection)
{
    // The window is shown and active so the mouse clicks reach the buttons. The second click on
    // KPH changes nothing and sends nothing. Lock_Hold sends T and Lock_Cont sends F.
    ShowActive();
    QTest::mouseClick(Control<QRadioButton>("KPH"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>("KPH"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>("MPS"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>("Lock_Hold"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>("Lock_Cont"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>("Radar_On"), Qt::LeftButton);
    EXPECT_EQ(TakeSent(), (Lines{"Speed Format: KPH\n", "Speed Format: MPS\n", "Speed Lock: T\n",
                                 "Speed Lock: F\n", "Radar: T\n"}));
    EXPECT_TRUE(Control<QRadioButton>("MPS")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("KPH")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("Lock_Cont")->isChecked()) << "groups do not share a selection";
}

TEST_F(SettingsCommands, SwitchesSendEveryChangeOfState)
{
    // The switches are reached on the debug page, so it is unlocked and made current. Every click
    // or space press sends, and ZeroSuppress sends 1 rather than T.
    app::testing::UnlockEveryPage(*window);
    ShowActive();
    window->findChild<QTabWidget*>()->setCurrentWidget(Control("Tab_Debug"));
    QTest::mouseClick(Control<QCheckBox>("Squelch"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("Squelch"), Qt::LeftButton);
    QTest::keyClick(Control<QCheckBox>("ZeroSuppress"), Qt::Key_Space);
    QTest::keyClick(Control<QCheckBox>("Error_Reporting"), Qt::Key_Space);
    EXPECT_EQ(TakeSent(), (Lines{"Squelch: T\n", "Squelch: F\n", "Zero Suppress: 1\n", "Error Reporting: T\n"}));
}

TEST_F(SettingsCommands, DropDownListsSendOnlyOnAUsersChange)
{
    auto* baud = Control<QComboBox>("NewBaudRate");
    auto* protocol = Control<QComboBox>("SerialProtocol");
    // Reported values set the lists without sending anything.
    Report({{"Baud Rate", "9600"}, {"Serial Protocol", "3, Generic"}});
    EXPECT_EQ(TakeSent(), Lines{});

    // setCurrentIndex alone does not send; the activated signal stands in for the user's choice.
    // The repeated activated(6) sends only once. Key Up moves the list from 70 to 69 and sends
    // that.
    baud->setCurrentIndex(6);
    emit baud->activated(6);
    emit baud->activated(6);
    protocol->setCurrentIndex(70);
    emit protocol->activated(70);
    QTest::keyClick(protocol, Qt::Key_Up);
    EXPECT_EQ(TakeSent(), (Lines{"Baud Rate: 57600\n", "Serial Protocol: 70\n", "Serial Protocol: 69\n"}));
}

TEST_F(SettingsCommands, TheUnitButtonsSendTheirLines)
{
    ShowActive();
    QTest::mouseClick(Control<QPushButton>("OK"), Qt::LeftButton);
    // Each unit button sends its own line once per click.
    QTest::mouseClick(Control<QPushButton>("Reboot"), Qt::LeftButton);
    EXPECT_EQ(TakeSent(), (Lines{"OK\n", "Reboot\n"}));
}

}  // namespace
}  // namespace qz5::config
