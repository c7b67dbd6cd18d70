// The unit's line vanishes while connected (a USB adapter pulled, a hang-up): the window goes to the
// disconnected look by itself, writes nothing more, says so in the Output pane, and connects again
// once a device is back behind the same stable path.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

#include "../StreamingUnit.h"
#include "FakeClock.h"
#include "SimulatedUnit.h"
#include "WindowInProfile.h"

namespace qz5::test {
namespace {

constexpr int kNoticeMs = 1500;  // the receive thread notices within one read; the look follows

class LostLine : public testsupport::WindowInProfile {
protected:
    void SetUp() override
    {
        byId = profile.path().toStdString() + "/usb-QZ5-if00";
        PlugIn(*unit);
        WriteProfile(byId);
        MakeWindow(pausesTakeNoTime);
        // A quick connect takes the line as it is: no handshake reads to wait out.
        window->findChild<QCheckBox*>("QuickCon")->setChecked(true);
    }

    // The stable path of the adapter now leads to `device`'s line.
    void PlugIn(sim::SimulatedUnit& device)
    {
        ::unlink(byId.c_str());
        ASSERT_EQ(::symlink(device.devicePath().c_str(), byId.c_str()), 0);
    }

    bool ClickAndWait(const char* button)
    {
        window->findChild<QPushButton*>(QLatin1String(button))->click();
        return QTest::qWaitFor([&] { return !controller->Busy(); }, 10000);
    }

    bool ShowsDisconnected()
    {
        return !window->Connected() && window->StatusText() == "Disconnected" &&
               window->findChild<QPushButton*>("Connect")->text() == "&Connect" &&
               window->findChild<QComboBox*>("Port")->isEnabled();
    }

    void ExpectTheLossReported()
    {
        const QString text = window->Output().Text();
        EXPECT_TRUE(text.endsWith("The device of COM1 (" + QString::fromStdString(byId) +
                                  ") was removed or hung up: plug it in again and press Connect."))
            << text.toStdString();
        EXPECT_FALSE(text.contains(">Start")) << "nothing is written to a vanished line";
    }

    std::string byId;
    FakeClock pausesTakeNoTime;  // a sequence's reads still take their time: it is caught midway
    std::unique_ptr<sim::SimulatedUnit> unit = std::make_unique<sim::SimulatedUnit>(StreamingWithoutPause());
};

TEST_F(LostLine, AHangUpMidStreamDisconnectsAndAnotherDeviceOnTheSamePathConnects)
{
    ASSERT_TRUE(ClickAndWait("Connect"));
    ASSERT_TRUE(window->Connected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().contains("MPH"); }, 2000));

    unit->hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsDisconnected(); }, kNoticeMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->Busy(); }, kNoticeMs));
    ExpectTheLossReported();

    sim::SimulatedUnit pluggedBack(StreamingWithoutPause());
    PlugIn(pluggedBack);
    ASSERT_TRUE(ClickAndWait("Connect"));
    EXPECT_TRUE(window->Connected());
    EXPECT_EQ(window->StatusText(), "Connected");
    window->Output().Clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().contains("MPH"); }, 2000))
        << "the stream of the device plugged back in is shown";
}

TEST_F(LostLine, AHangUpDuringGetInfoEndsItThenDisconnects)
{
    ASSERT_TRUE(ClickAndWait("Connect"));
    window->findChild<QPushButton*>("RegetInfo")->click();
    ASSERT_TRUE(controller->Busy());
    unit->hangUp();

    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsDisconnected() && !controller->Busy(); }, 5000));
    const QString text = window->Output().Text();
    EXPECT_GT(text.indexOf("The device of COM1"), text.indexOf("Done")) << "Get Info ended first";
    ExpectTheLossReported();
}

}  // namespace
}  // namespace qz5::test
