// A device that sends faster than the window shows: the receive thread waits for the window, so the
// program takes no more than a bounded backlog, and the Output pane ends up with the right lines.

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

#include "../../settings/SettingsProfile.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

constexpr int kLines = 40000;

QString NumberedLine(int number)
{
    return QStringLiteral("L%1").arg(number, 7, 10, QLatin1Char('0'));
}

// The far end of a pseudo-terminal, written as fast as the line takes it.
class FloodingDevice {
public:
    FloodingDevice() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
        path_ = ::ptsname(master_);
    }
    ~FloodingDevice()
    {
        if (writer_.joinable())
            writer_.join();
        ::close(master_);
    }

    const std::string& path() const { return path_; }
    void Write(const std::string& bytes) { EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    std::size_t written() const { return written_; }
    bool done() const { return done_; }

    void Start(int lines)
    {
        writer_ = std::thread([this, lines] {
            for (int number = 1; number <= lines; ++number) {
                const std::string line = NumberedLine(number).toStdString() + "\r\n";
                if (::write(master_, line.data(), line.size()) != ssize_t(line.size()))
                    break;
                written_ += line.size();
            }
            done_ = true;
        });
    }

private:
    int master_;
    std::string path_;
    std::thread writer_;
    std::atomic<std::size_t> written_{0};
    std::atomic<bool> done_{false};
};

// The window, quick-connected to the device (which answers nothing).
class ReceiveFlood : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
        settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                       "baud=115200\n[ports]\nCOM1=" + QByteArray::fromStdString(device.path()) + "\n");
        window = std::make_unique<TForm1>();
        controller = app::MakeLinkController(*window);
        window->findChild<QCheckBox*>("QuickCon")->setChecked(true);
        window->findChild<QPushButton*>("Connect")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->Busy(); }, 5000));
        ASSERT_TRUE(window->Connected());
    }
    void TearDown() override { window->findChild<QPushButton*>("Connect")->click(); }

    QTemporaryDir profile;
    FloodingDevice device;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<link::LinkController> controller;
};

TEST_F(ReceiveFlood, AStalledWindowHoldsTheDeviceBackAndThePaneEndsWithTheLastLinesInOrder)
{
    // The window is busy elsewhere from the start of the flood: the receive thread fills the
    // hand-over and waits, so what the device gets rid of is the hand-over plus what the kernel
    // buffers, not the flood.
    device.Start(kLines);
    std::this_thread::sleep_for(500ms);
    const std::size_t duringStall = device.written();
    EXPECT_LT(duringStall, 160u * 1024) << "bytes taken while the window did not run";

    ASSERT_TRUE(QTest::qWaitFor([&] { return device.done(); }, 20000));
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
    device.Write(sent);
    const QString shown = QString::fromStdString(sent.substr(0, 15 * 1024));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Output().Text().remove('\n') == shown; }, 10000))
        << window->Output().Text().size();
    for (const QString& line : window->Output().Text().split('\n'))
        EXPECT_EQ(line.size(), 1024);
}

}  // namespace
}  // namespace qz5::test
