// A device that sends faster than the window shows: the receive thread waits for the window, so the
// program takes no more than a bounded backlog, and the Output pane ends up with the right lines.

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FloodingDevice.h"
#include "WindowInProfile.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

constexpr int kLines = 40000;

QString NumberedLine(int number)
{
    return QStringLiteral("L%1").arg(number, 7, 10, QLatin1Char('0'));
}

// The window, quick-connected to the device (which answers nothing).
class ReceiveFlood : public testsupport::WindowInProfile {
protected:
    void SetUp() override
    {
        WriteProfile(device.Path());
        MakeWindow();
        window->findChild<QCheckBox*>("QuickCon")->setChecked(true);
        window->findChild<QPushButton*>("Connect")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->Busy(); }, 5000));
        ASSERT_TRUE(window->Connected());
    }
    void TearDown() override
    {
        window->findChild<QPushButton*>("Connect")->click();
        WindowInProfile::TearDown();
    }

    testsupport::FloodingDevice device;
};

TEST_F(ReceiveFlood, AStalledWindowHoldsTheDeviceBackAndThePaneEndsWithTheLastLinesInOrder)
{
    // The window is busy elsewhere from the start of the flood: the receive thread fills the
    // hand-over and waits, so what the device gets rid of is the hand-over plus what the kernel
    // buffers, not the flood.
    device.Start([](long number) { return NumberedLine(int(number)).toStdString() + "\r\n"; }, kLines);
    std::this_thread::sleep_for(500ms);
    const std::size_t duringStall = device.Written();
    EXPECT_LT(duringStall, 160u * 1024) << "bytes taken while the window did not run";

    ASSERT_TRUE(QTest::qWaitFor([&] { return device.Done(); }, 20000));
    const QString last = NumberedLine(kLines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().endsWith(last); }, 5000));
    const QStringList lines = window->Output().Text().split('\n');
    ASSERT_EQ(lines.size(), 29);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), NumberedLine(kLines - 28 + i));
}

// A device that sends no line end: the pane shows what came in lines short enough to lay out at
// once (a 64 KiB line held the window for a third of a second), every byte once and in order.
TEST_F(ReceiveFlood, TextWithoutLineEndsIsShownInShortLines)
{
    window->Output().Clear();

    std::string sent;
    for (int number = 0; number < 2000; ++number)
        sent += NumberedLine(number).toStdString();  // 16,000 bytes, no line end
    ASSERT_TRUE(device.Write(sent));
    const QString shown = QString::fromStdString(sent.substr(0, 15 * 1024));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().remove('\n') == shown; }, 10000))
        << window->Output().Text().size();
    for (const QString& line : window->Output().Text().split('\n'))
        EXPECT_EQ(line.size(), 1024);
}

}  // namespace
}  // namespace qz5::test
