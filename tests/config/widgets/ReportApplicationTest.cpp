// A configuration report shown in the window: the value forms on the controls, the sends that a
// changed radio group or check box makes, the range corrections and the extra effects.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "SettingsWindowFixture.h"
#include "config/SettingBindings.h"
#include "config/widgets/SettingsControls.h"

namespace qz5::config {
namespace {

using testing::Pairs;
using Lines = std::vector<std::string>;

// Report feeds key and value pairs to the window. TakeSent returns the lines sent since the last
// take, so later checks see only new sends.
class ReportApplication : public testing::SettingsWindowTest {};

// The settings part of a factory unit's report, in its order.
const Pairs kFactoryReport = {
    {"Min APD", "0.25"},       {"Zero Suppress", "F"},     {"Continuous", "F"},
    {"Error Reporting", "F"},  {"Horizontal", "1"},        {"Left Channel", "Left 12, Right 7"},
    {"Serial Protocol", "3, Generic"},                     {"Radar", "On"},
    {"Time", "2006/10/23 14:05:09"},                       {"Display Fractional", "T"},
    {"Display Vehicles", "F"}, {"Sensitivity", "8"},       {"Maximum Speed", "200.0"},
    {"Speed Lock", "T"},       {"Baud Rate", "9600"},      {"Target Select", "Fast"},
    {"Target Report", "All"},  {"Squelch", "T"},           {"rtc", "T"},
    {"Accelerometer", "F"},    {"Radar Band", "Ka"},       {"Speed Format", "MPH"},
    {"Noise Ceiling", "42,7"},
};

TEST_F(ReportApplication, EveryControlOfTheTableIsFoundAndStartsUnset)
{
    for (const SettingBinding& binding : SettingBindings()) {
        const auto& controls = window->UnitSettings().ControlsOf(binding);
        // Each binding must find one control per choice plus one per listed control, so a control
        // that is not found shows up as a size mismatch.
        EXPECT_EQ(controls.size(), binding.choices.size() + binding.controls.size()) << binding.key;
        for (QWidget* control : controls) {
            // No checkable button may be checked, and nothing may be sent, before any report
            // arrives.
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_FALSE(button->isChecked()) << control->objectName().toStdString();
            }
        }
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(ReportApplication, TheFirstReportSendsEachNamedGroupAndEachSwitchReportedOnOnceInOrder)
{
    Report(kFactoryReport);
    // "Speed Lock: T" comes twice because Continuous reported F and Speed Lock reported T both
    // select that line, in report order. The identical second report changes nothing, so it sends
    // nothing.
    EXPECT_EQ(TakeSent(), (Lines{"Speed Lock: T\n", "Radar: T\n", "Display Fractional: T\n",
                                 "Speed Lock: T\n", "Target Select: Fast\n", "Target Report: All\n",
                                 "Squelch: T\n", "rtc: T\n", "Radar Band: Ka\n", "Speed Format: MPH\n"}));

    Report(kFactoryReport);
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(ReportApplication, ALaterReportSendsOnlyWhatItChanges)
{
    Report(kFactoryReport);
    TakeSent();
    // Keys and switch values match regardless of case ("speed format", "SQUELCH", "f", "t").
    // Target Report All and rtc T are unchanged, so they send nothing. Zero Suppress sends "1",
    // and continuous t selects "Speed Lock: F".
    Report({{"speed format", "MPS"}, {"SQUELCH", "f"}, {"Radar", "Off"}, {"Zero Suppress", "T"},
            {"continuous", "t"}, {"Target Report", "All"}, {"rtc", "T"}});
    EXPECT_EQ(TakeSent(), (Lines{"Speed Format: MPS\n", "Squelch: F\n", "Radar: F\n",
                                 "Zero Suppress: 1\n", "Speed Lock: F\n"}));
    EXPECT_TRUE(Control<QRadioButton>("MPS")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("MPH")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("Lock_Cont")->isChecked());
}

TEST_F(ReportApplication, ValuesShowInTheirFormsWithoutSendingForBoxesAndLists)
{
    Report({{"Baud Rate", "14400"}, {"Serial Protocol", "3"}, {"Noise Ceiling", "42"},
            {"Left Channel", "Left 007, Right 12"}, {"Time", "2006/10/23 14:05:09"},
            {"Custom Protocol", "XX "}, {"5V2", "5.2"}, {"Compile Date", "Oct 23 2006"}});
    EXPECT_EQ(TakeSent(), Lines{});
    // Baud 14400 shows as index 7, and "3" without a name selects index 0, while "14, Custom"
    // selects 14. Noise Ceiling "42" leaves the box empty, but "42,7" shows "42". Channel and time
    // parts lose leading zeros (007 to 7, 05 to 5), and the custom protocol keeps its trailing
    // space.
    EXPECT_EQ(Control<QComboBox>("NewBaudRate")->currentIndex(), 7);
    EXPECT_EQ(Control<QComboBox>("SerialProtocol")->currentIndex(), 0);
    EXPECT_EQ(Control<QLineEdit>("NoiseCeiling")->text(), "");
    EXPECT_EQ(Control<QLineEdit>("LCLeft")->text(), "7");
    EXPECT_EQ(Control<QLineEdit>("LCRight")->text(), "12");
    const std::pair<const char*, const char*> date[] = {{"Date_Year", "2006"}, {"Date_Mon", "10"},
                                                        {"Date_Day", "23"},    {"Date_Hour", "14"},
                                                        {"Date_Min", "5"},     {"Date_Sec", "9"}};
    for (const auto& [box, text] : date)
        EXPECT_EQ(Control<QLineEdit>(box)->text(), text) << box;
    EXPECT_EQ(Control<QLineEdit>("CustomProtocol")->text(), "XX ");
    EXPECT_EQ(Control<QLineEdit>("v5v2")->text(), "5.2");
    EXPECT_EQ(Control<QLineEdit>("CompileDate")->text(), "Oct 23 2006");

    Report({{"Baud Rate", "9600"}, {"Serial Protocol", "14, Custom"}, {"Noise Ceiling", "42,7"}});
    EXPECT_EQ(Control<QComboBox>("NewBaudRate")->currentIndex(), 3);
    EXPECT_EQ(Control<QComboBox>("SerialProtocol")->currentIndex(), 14);
    EXPECT_EQ(Control<QLineEdit>("NoiseCeiling")->text(), "42");
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(ReportApplication, ReportedSpeedsAndRatesAreKeptWithinTheBoxesRanges)
{
    // Each row gives a key, a reported value, a box and its shown text. 1200.0 is capped at 999,
    // -5 becomes 0, sensitivity 0 becomes 1, 1000 and 10000 are capped at 999 and 9999, and an
    // empty hold time shows 0. "55." stays as reported.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"Maximum Speed", "1200.0", "MaxSpeed", "999"},
        {"Maximum Speed", "55.", "MaxSpeed", "55."},
        {"Maximum Speed", "55.0", "MaxSpeed", "55.0"},
        {"Minimum Speed", "-5", "MinSpeed", "0"},
        {"Sensitivity", "0", "Sensitivity", "1"},
        {"Update Rate", "1000", "UpdateRate", "999"},
        {"Data Hold Time", "10000", "SpeedHoldTime", "9999"},
        {"Data Hold Time", "", "SpeedHoldTime", "0"},
    };
    for (const auto& [key, value, box, shown] : cases) {
        Report({{key, value}});
        EXPECT_EQ(Control<QLineEdit>(box)->text(), shown) << key << "=" << value;
    }
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(ReportApplication, BadValuesTakeTheirDefaultAndNeverStopTheLinesAfterThem)
{
    // The 259 Z characters are used both as an unparseable time and as a long text that the Vgunn
    // box must keep whole.
    const std::string longest(259, 'Z');
    // One bad value must not stop the others. The empty speed format falls back to MPH, which as a
    // newly selected group is the only line sent. The bad time leaves the year at 2005, protocol
    // 99 selects nothing (-1), and an empty channel shows 0.
    Report({{"Maximum Speed", "1.-5"}, {"Speed Format", ""}, {"Squelch", "\xe9\xff"},
            {"Baud Rate", "\xb5"}, {"Time", longest}, {"Custom Protocol", "caf\xe9"},
            {"Serial Protocol", "99, none"}, {"Left Channel", ""}, {"Vgunn", longest},
            {"Sensitivity", "12"}});
    EXPECT_EQ(Control<QLineEdit>("MaxSpeed")->text(), "1.-5");
    EXPECT_TRUE(Control<QRadioButton>("MPH")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("Squelch")->isChecked());
    EXPECT_EQ(Control<QComboBox>("NewBaudRate")->currentIndex(), 7);
    EXPECT_EQ(Control<QLineEdit>("Date_Year")->text(), "2005");
    EXPECT_EQ(Control<QLineEdit>("CustomProtocol")->text(), QString::fromLatin1("caf\xe9"));
    EXPECT_EQ(Control<QComboBox>("SerialProtocol")->currentIndex(), -1);
    EXPECT_EQ(Control<QLineEdit>("LCLeft")->text(), "0");
    EXPECT_EQ(Control<QLineEdit>("Vgunn")->text().size(), 259);
    EXPECT_EQ(Control<QLineEdit>("Sensitivity")->text(), "12");
    EXPECT_EQ(TakeSent(), Lines{"Speed Format: MPH\n"});
    EXPECT_TRUE(ErrorBoxes().isEmpty());
}

TEST_F(ReportApplication, UnknownKeysAreEchoedWithFullAccessOnlyAndIgnoredKeysNever)
{
    // "Foo" and "speed format " (trailing space, so not Speed Format) are unknown; Display, SGND
    // and FFT K1 are ignored. Without full access nothing is echoed, and with it each unknown key
    // is echoed as two lines.
    const Pairs pairs = {{"Foo", "12"}, {"Display", "4 Digit"}, {"SGND", "0.002"}, {"FFT K1", "1"},
                         {"speed format ", "KPH"}};
    Report(pairs);
    EXPECT_EQ(window->Output().Text(), "Output");

    app::testing::UnlockEveryPage(*window);
    Report(pairs);
    EXPECT_EQ(window->Output().Text(),
              "Output\nUNKNOWN CMD=Foo\nVAL=12\nUNKNOWN CMD=speed format \nVAL=KPH");
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(ReportApplication, ExtraEffectsOfTheClockTheProductCodeAndTheSerialNumber)
{
    using app::testing::PageShown;
    // Without full access, neither a true rtc nor a TLX product code shows its page.
    Report({{"rtc", "T"}, {"Product Code", "tlx-100"}});
    EXPECT_FALSE(PageShown(*window, "Tab_TimeDate")) << "no clock access";
    EXPECT_FALSE(PageShown(*window, "Tab_TLX"));

    app::testing::UnlockEveryPage(*window);
    // Clearing the reported pages lets the next reports alone decide. "rtc f" and "QZ5 TLX" show
    // neither page, while "rtc t" and "TLX-100" show both.
    window->SetReportedPages({});
    Report({{"rtc", "f"}, {"Product Code", "QZ5 TLX"}});
    EXPECT_FALSE(PageShown(*window, "Tab_TimeDate"));
    EXPECT_FALSE(PageShown(*window, "Tab_TLX"));
    Report({{"rtc", "t"}, {"Product Code", "TLX-100"}});
    EXPECT_TRUE(PageShown(*window, "Tab_TimeDate"));
    EXPECT_TRUE(PageShown(*window, "Tab_TLX"));

    auto* serial = Control<QLineEdit>("SerialNum");
    Report({{"Serial Number", "1234"}});
    EXPECT_EQ(serial->text(), "1234");
    // A real serial number is shown read-only; "00" enables the box, and a later real number does
    // not disable it again.
    EXPECT_FALSE(serial->isEnabled());
    Report({{"Serial Number", "00"}});
    EXPECT_TRUE(serial->isEnabled());
    Report({{"Serial Number", "1234"}});
    EXPECT_TRUE(serial->isEnabled()) << "once enabled, it stays";
}

}  // namespace
}  // namespace qz5::config
