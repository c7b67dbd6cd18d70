// The configuration protocol against the simulated unit on a real pseudo-terminal: what the unit
// receives, byte for byte and in order, when a report is applied, a setting changed and the
// defaults restored.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "CommaLocale.h"
#include "ConnectedWindow.h"

namespace qz5::config {
namespace {

using namespace std::chrono_literals;

// What the factory unit's report makes the window send back, in report order.
constexpr const char* kFirstReportSends =
    "Speed Lock: T\nRadar: T\nDisplay Fractional: T\nSpeed Lock: T\nTarget Select: Fast\n"
    "Target Report: All\nSquelch: T\nrtc: T\nRadar Band: Ka\nSpeed Format: MPH\n";

class ConfigurationOnTheLine : public testsupport::ConnectedWindow {
protected:
    ConfigurationOnTheLine() : ConnectedWindow(testsupport::QuietUnit(), test::Pauses::Recorded) {}
};

TEST_F(ConfigurationOnTheLine, TheFirstReportSendsEachGroupAndSwitchOnceUnechoedAndTheSecondNothing)
{
    ASSERT_TRUE(ConnectNow());
    EXPECT_EQ(unit.received(),
              std::string("STOP\rOK\rGet Configuration?\n") + kFirstReportSends + "Get ID?\n");
    EXPECT_FALSE(window->Output().Text().contains(">")) << window->Output().Text().toStdString();
    EXPECT_TRUE(window->findChild<QRadioButton*>("MPH")->isChecked());

    unit.clearReceived();
    Click("RegetInfo");
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_EQ(unit.received(), "Stop\nStop\nGet Configuration?\nGet ID?\n");
}

TEST_F(ConfigurationOnTheLine, AChangedSettingIsSentEchoedAndComesBackInTheNextReport)
{
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();

    Click("KPH");
    ASSERT_TRUE(unit.waitForReceived("Speed Format: KPH\n", 2s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OutputLines().contains(">Speed Format: KPH"); }, 2000));
    Click("RegetInfo");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(unit.received(), "Speed Format: KPH\nStop\nStop\nGet Configuration?\nGet ID?\n");
    EXPECT_TRUE(window->findChild<QRadioButton*>("KPH")->isChecked());
}

TEST_F(ConfigurationOnTheLine, DefaultsWaitsFiveSecondsThenReadsEverythingAgain)
{
    ASSERT_TRUE(ConnectNow());
    Click("KPH");
    ASSERT_TRUE(unit.waitForReceived("Speed Format: KPH\n", 2s));
    unit.clearReceived();
    const std::size_t pausesBefore = RecordedPauses().size();

    Click("Defaults");
    EXPECT_TRUE(controller->Busy()) << "the sequence runs on the transaction worker";
    ASSERT_TRUE(WaitForTransaction());

    // The unit is back at MPH: the report selects it, and its button sends it back.
    EXPECT_EQ(unit.received(), "Defaults\nStop\nStop\nGet Configuration?\nSpeed Format: MPH\nGet ID?\n");
    EXPECT_EQ(RecordedPauses(pausesBefore), (std::vector<std::chrono::milliseconds>{5000ms, 1000ms, 1000ms}));
    const QStringList lines = OutputLines();
    const auto wait = lines.indexOf("Please Wait....");
    ASSERT_GE(wait, 0) << window->Output().Text().toStdString();
    EXPECT_GT(lines.indexOf(">Defaults"), wait) << window->Output().Text().toStdString();
    EXPECT_GT(lines.indexOf("Reget Info"), lines.indexOf(">Defaults"));
    EXPECT_GT(lines.indexOf("Done"), lines.indexOf("Reget Info"));
    EXPECT_TRUE(window->findChild<QRadioButton*>("MPH")->isChecked());
}

// The unit reads and writes numbers with a point, whatever the language of the desktop.
TEST_F(ConfigurationOnTheLine, NumbersCrossTheLineWithAPointOnADesktopWithADecimalComma)
{
    const testsupport::CommaLocale comma;
    ASSERT_TRUE(ConnectNow());
    unit.clearReceived();
    const std::pair<const char*, const char*> typed[] = {
        {"MaxSpeed", "55.5"}, {"MinSpeed", "7"}, {"CosVert", "0.5"}, {"v5v2", "5.2"}};
    for (const auto& [box, text] : typed) {
        auto* edit = window->findChild<QLineEdit*>(box);
        edit->setText(QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    ASSERT_TRUE(unit.waitForReceived("5V2: 5.2\n", 2s)) << unit.received();
    Click("RegetInfo");
    ASSERT_TRUE(WaitForTransaction());

    EXPECT_EQ(unit.received(), "Maximum Speed: 55.5\nMinimum Speed: 7.0\nVertical: 0.5\n5V2: 5.2\n"
                               "Stop\nStop\nGet Configuration?\nGet ID?\n");
    EXPECT_EQ(window->findChild<QLineEdit*>("MaxSpeed")->text(), "55.5");
    EXPECT_EQ(window->findChild<QLineEdit*>("MinSpeed")->text(), "7.0");
}

}  // namespace
}  // namespace qz5::config
