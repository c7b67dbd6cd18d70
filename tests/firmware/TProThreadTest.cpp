// Downloads to the simulated unit on a pseudo-terminal with real timing: the whole download, a unit
// that hangs up, a port that cannot be opened. The rules of each step are in TProThreadRulesTest.

#include "firmware/TProThread.h"

#include "DownloadTestSupport.h"
#include "FakeClock.h"
#include "PatientLine.h"
#include "ProgrammingRecorder.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "link/SerialPort.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;
using sim::LoaderScript;
using namespace test;

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
    }
    return count;
}

class Download : public ::testing::Test {
protected:
    // Runs one download of `texts` to a unit scripted by `script` and waits for its end.
    void Run(const LoaderScript& script, const std::vector<std::string>& texts = SixRecords())
    {
        unit_.startLoader(script);
        Start(unit_.devicePath(), texts);
        thread_->WaitFor();
    }
    void Start(std::optional<std::string> device, const std::vector<std::string>& texts = SixRecords())
    {
        descriptorsBefore_ = OpenDescriptors();
        thread_ = std::make_unique<TProThread>(std::move(device), ListOf(texts), view_, line_);
    }
    void TearDown() override
    {
        thread_.reset();
        if (descriptorsBefore_ > 0) {
            EXPECT_LE(OpenDescriptors(), descriptorsBefore_) << "the port was left open";
        }
    }

    sim::SimulatedUnit unit_{testsupport::QuietUnit()};
    test::ProgrammingRecorder view_;
    // The erase polls' pauses take no time; the reads between them are real.
    qz5::test::FakeClock clock_;
    ProgrammingLine line_{.timeouts = test::PatientTimeouts(), .clock = &clock_};
    std::unique_ptr<TProThread> thread_;
    std::size_t descriptorsBefore_ = 0;
};

TEST_F(Download, EveryRecordAcceptedGoesOutOnceInFileOrder)
{
    Run(LoaderScript{});
    EXPECT_EQ(unit_.received(), "A" "Download Request\r" + Joined(SixRecords()));
    EXPECT_EQ(unit_.loadedRecords(), SixRecords());
    EXPECT_EQ(view_.Progress(), (Events{"1/0", "2/0", "3/0", "4/0", "5/0", "6/0"}));
    // The first three records may have to wait for the erase; each ends with "Downloading" again.
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kDownloading, kDownloading,
                                        kDownloading, kSuccess, "ended"}));
}


TEST_F(Download, AUnitThatHangsUpFailsToRespond)
{
    unit_.startLoader(LoaderScript{.verdicts = {{5, {""}}}});
    Start(unit_.devicePath());
    ASSERT_TRUE(unit_.waitForRecords(5, 10s));
    unit_.hangUp();
    thread_->WaitFor();
    EXPECT_EQ(view_.Messages().end()[-3], "error:Unit Failed to Respond");
    EXPECT_EQ(view_.Messages().end()[-2], "line lost");
}


TEST_F(Download, APortThatCannotBeOpenedEndsAtOnce)
{
    const auto inUse = link::SerialPort::Open(unit_.devicePath(), 115200, {});
    ASSERT_NE(inUse, nullptr);
    for (const std::optional<std::string>& device :
         {std::optional<std::string>(), std::optional<std::string>("/dev/qz5-no-such-port"),
          std::optional(unit_.devicePath())}) {
        test::ProgrammingRecorder view;
        TProThread thread(device, ListOf(SixRecords()), view, line_);
        thread.WaitFor();
        const std::string why = device ? "port problem" : "no device";
        EXPECT_EQ(view.Events(), (Events{"error:Failed to open Comm Port", why, "ended"})) << device.value_or("none");
    }
    EXPECT_EQ(unit_.received(), "");
}

}  // namespace
}  // namespace qz5::firmware
