// Downloads to the simulated unit on a pseudo-terminal: what the unit receives, byte for byte, and
// what the window is told, for each path of the loader protocol.

#include "firmware/TProThread.h"

#include "CaseName.h"
#include "PatientLine.h"
#include "ProgrammingRecorder.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "link/SerialPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;
using sim::LoaderReply;
using sim::LoaderScript;
using Events = std::vector<std::string>;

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

std::vector<std::string> SixRecords()
{
    return {"S00600004844521B\r", "S1130000285F245F2212226A000424290008237C2A\r",
            "S11300100002000800082629001853812341001813\r", "S113002041E900084E42234300182342000824A952\r",
            "S107003000144ED492\r", "S9030000FC\r"};
}

std::shared_ptr<const RecordList> ListOf(const std::vector<std::string>& texts)
{
    auto records = std::make_shared<RecordList>();
    for (const std::string& text : texts)
        text.copy(records->Append(text.size()), text.size());
    return records;
}

std::string Joined(const std::vector<std::string>& texts)
{
    return std::accumulate(texts.begin(), texts.end(), std::string());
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
    Events Progress() const
    {
        Events progress;
        for (const std::string& event : view_.Events())
            if (event.rfind("progress:", 0) == 0)
                progress.push_back(event.substr(9));
        return progress;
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
    std::atomic<int> pauses_{0};
    ProgrammingLine line_{.timeouts = test::PatientTimeouts(), .pause = [this](std::chrono::milliseconds) {
        ++pauses_;
        std::this_thread::sleep_for(1ms);
    }};
    std::unique_ptr<TProThread> thread_;
    std::size_t descriptorsBefore_ = 0;
};

const std::string kHandshaking = "status:Handshaking (turn on unit now)";
const std::string kDownloading = "status:Downloading";
const std::string kErasing = "status:Erasing";
const std::string kSuccess = "status:Success";

TEST_F(Download, EveryRecordAcceptedGoesOutOnceInFileOrder)
{
    Run(LoaderScript{});
    EXPECT_EQ(unit_.received(), "A" "Download Request\r" + Joined(SixRecords()));
    EXPECT_EQ(unit_.loadedRecords(), SixRecords());
    EXPECT_EQ(Progress(), (Events{"1/0", "2/0", "3/0", "4/0", "5/0", "6/0"}));
    // The first three records may have to wait for the erase; each ends with "Downloading" again.
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kDownloading, kDownloading,
                                        kDownloading, kSuccess, "ended"}));
}

TEST_F(Download, AResendRequestSendsTheSameRecordAgainWithoutAdvancing)
{
    Run(LoaderScript{.verdicts = {{4, {"R\r"}}, {5, {"r\n"}}}});
    auto expected = SixRecords();
    expected.insert(expected.begin() + 3, 2, expected[3]);
    EXPECT_EQ(unit_.loadedRecords(), expected);
    EXPECT_EQ(Progress(), (Events{"1/0", "2/0", "3/0", "4/0", "4/1", "4/2", "5/2", "6/2"}));
    EXPECT_EQ(view_.Messages().end()[-2], kSuccess);
}

struct VerdictCase {
    const char* name;
    LoaderReply reply;  // the answer to record 5
    std::string error;
};

void PrintTo(const VerdictCase& testCase, std::ostream* out) { *out << testCase.name; }

class Verdicts : public Download, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, EndTheDownloadAtTheRecordTheyAnswer)
{
    Run(LoaderScript{.verdicts = {{5, GetParam().reply}}});
    EXPECT_EQ(unit_.loadedRecords().size(), 5u);
    EXPECT_EQ(Progress().back(), "5/0");
    EXPECT_EQ(view_.Messages().end()[-2], "error:" + GetParam().error);
    EXPECT_FALSE(view_.WaitFor(kSuccess, 0ms));
}

INSTANTIATE_TEST_SUITE_P(
    Unit, Verdicts,
    ::testing::Values(VerdictCase{"LowerCaseN", {"n\r"}, "Unit rejected 'S' data"},
                      VerdictCase{"UpperCaseN", {"N\r"}, "Unit rejected 'S' data"},
                      VerdictCase{"AnotherByte", {"x\r"}, "Invalid Unit Response"},
                      VerdictCase{"SingleByte", {"y"}, "Unit Failed to Respond"},
                      VerdictCase{"Silence", {""}, "Unit Failed to Respond"},
                      VerdictCase{"TooLate", {"y\r", test::kTooLate}, "Unit Failed to Respond"}),
    testsupport::CaseName());

TEST_F(Download, UpperCaseYAndAnyCompanionByteAccept)
{
    Run(LoaderScript{.verdict = {"Y?"}});
    EXPECT_EQ(unit_.loadedRecords(), SixRecords());
    EXPECT_TRUE(view_.WaitFor(kSuccess, 0ms));
}

TEST_F(Download, TheUnitMayEraseWhileItTakesTheFirstRecords)
{
    unit_.startLoader(LoaderScript{.verdicts = {{1, {"y\r", 0ms, true}}}});
    Start(unit_.devicePath());
    ASSERT_TRUE(view_.WaitFor(kErasing));
    unit_.releaseHeldReply();
    thread_->WaitFor();
    EXPECT_EQ(unit_.loadedRecords(), SixRecords());
    EXPECT_GT(pauses_, 0);
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kErasing, kDownloading, kDownloading,
                                        kDownloading, kSuccess, "ended"}));
}

TEST_F(Download, AnEraseLongerThanThePollLimitFails)
{
    // Short reads so that the 500 polls take about a second; the pauses are counted. On a busy
    // machine the first record's verdict may miss its short read too and cost a few polls more.
    line_.timeouts = {50, 1, 1, 2, 5};
    Run(LoaderScript{.verdicts = {{2, {""}}}});
    EXPECT_GE(pauses_, 500);
    EXPECT_LT(pauses_, 1000) << "only the second record's wait reaches the limit";
    EXPECT_EQ(unit_.loadedRecords().size(), 2u);
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kDownloading, kErasing,
                                        "error:Unit Failed to Respond", "ended"}));
}

TEST_F(Download, FromRecordFourOnTheUnitGetsNoEraseWait)
{
    Run(LoaderScript{.verdicts = {{4, {"y\r", test::kTooLate}}}});
    EXPECT_EQ(pauses_, 0);
    EXPECT_EQ(view_.Messages().end()[-2], "error:Unit Failed to Respond");
}

struct RequestCase {
    const char* name;
    LoaderReply answer;
    std::string error;
};

void PrintTo(const RequestCase& testCase, std::ostream* out) { *out << testCase.name; }

class RequestAnswers : public Download, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestAnswers, DecideWhetherRecordsGoOut)
{
    Run(LoaderScript{.requestAnswer = GetParam().answer});
    EXPECT_EQ(unit_.received(), "A" "Download Request\r");
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, "error:" + GetParam().error, "ended"}));
}

INSTANTIATE_TEST_SUITE_P(
    Unit, RequestAnswers,
    ::testing::Values(RequestCase{"ThreeBytes", {"DAT"}, "Failed response after Download Request sent"},
                      RequestCase{"Silence", {""}, "Failed response after Download Request sent"},
                      RequestCase{"NotData", {"NOPE"}, "No/Invalid Response from Data"},
                      RequestCase{"LowerCaseData", {"data\r\n"}, "No/Invalid Response from Data"}),
    testsupport::CaseName());

TEST_F(Download, DataWithMoreBytesAndOkWithMoreBytesAreAccepted)
{
    Run(LoaderScript{.wakeAnswer = {"OK\r\n>"}, .requestAnswer = {"DATA READY\r\n"}});
    EXPECT_EQ(unit_.received(), "A" "Download Request\r" + Joined(SixRecords()));
    EXPECT_TRUE(view_.WaitFor(kSuccess, 0ms));
}

TEST_F(Download, AUnitSwitchedOnLateGetsAnABytesUntilItAnswers)
{
    unit_.startLoader(LoaderScript{.switchedOn = false});
    Start(unit_.devicePath());
    ASSERT_TRUE(unit_.waitForReceived("AAAA", 20s));
    EXPECT_EQ(view_.Messages(), Events{kHandshaking});
    unit_.switchOnLoader();
    thread_->WaitFor();
    const std::string received = unit_.received();
    const std::size_t request = received.find("Download Request\r");
    ASSERT_NE(request, std::string::npos);
    EXPECT_EQ(received.find_first_not_of('A'), request);
    EXPECT_EQ(received.substr(request), "Download Request\r" + Joined(SixRecords()));
    EXPECT_TRUE(view_.WaitFor(kSuccess, 0ms));
}

TEST_F(Download, AStopDuringTheHandshakeStillAsksForTheDownload)
{
    unit_.startLoader(LoaderScript{.switchedOn = false});
    Start(unit_.devicePath());
    ASSERT_TRUE(unit_.waitForReceived("AA", 20s));
    thread_->Terminate();
    thread_->WaitFor();
    EXPECT_TRUE(unit_.received().ends_with("A" "Download Request\r"));
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, "error:Failed response after Download Request sent",
                                        "error:Programming Thread Terminated", "ended"}));
}

TEST_F(Download, GarbageAnswersKeepTheHandshakeGoingUntilAStop)
{
    unit_.startLoader(LoaderScript{.wakeAnswer = {"\x80\xfe\x01"}});
    Start(unit_.devicePath());
    ASSERT_TRUE(unit_.waitForReceived("AAAA", 20s));
    EXPECT_EQ(view_.Messages(), Events{kHandshaking});
    thread_->Terminate();
    thread_->WaitFor();
    // The loader is awake and grants the request; the stop comes before the first record.
    EXPECT_TRUE(unit_.loadedRecords().empty());
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kSuccess,
                                        "error:Programming Thread Terminated", "ended"}));
}

TEST_F(Download, AStopBetweenRecordsEndsWithoutAFailure)
{
    // The verdict of record 4 comes only after the stop: the download cannot have gone further.
    unit_.startLoader(LoaderScript{.verdicts = {{4, {"y\r", 0ms, true}}}});
    Start(unit_.devicePath());
    ASSERT_TRUE(unit_.waitForHeldReply(10s));
    thread_->Terminate();
    unit_.releaseHeldReply();
    thread_->WaitFor();
    EXPECT_EQ(unit_.loadedRecords().size(), 4u);
    EXPECT_EQ(Progress().back(), "4/0");
    const Events messages = view_.Messages();
    EXPECT_EQ(Events(messages.end() - 3, messages.end()),
              (Events{kSuccess, "error:Programming Thread Terminated", "ended"}));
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

TEST_F(Download, AUnitThatHangsUpWhileErasingEndsTheWaitAtOnce)
{
    line_.timeouts = {50, 1, 1, 2, 5};
    unit_.startLoader(LoaderScript{.verdicts = {{1, {""}}}});
    Start(unit_.devicePath());
    ASSERT_TRUE(view_.WaitFor(kErasing));
    unit_.hangUp();
    thread_->WaitFor();
    EXPECT_LT(pauses_, 500) << "the poll went on after the device had gone";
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
