// The rules of each step of the loader protocol against a scripted unit on a fake clock: what the
// unit receives, byte for byte and in order, what the window is told, and the erase polls' pauses.

#include "firmware/TProThread.h"

#include "CaseName.h"
#include "DownloadTestSupport.h"
#include "FakeClock.h"
#include "PatientLine.h"
#include "ProgrammingRecorder.h"
#include "ScriptedPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;
using namespace test;
using Reply = qz5::test::ScriptedUnit::Reply;

bool IsRecord(std::string_view written)
{
    // The scripted unit treats every write that begins with "S" as a record and answers it from
    // the verdict list.
    return written.starts_with("S");
}

std::string FirstRecords(std::size_t count)
{
    const auto all = SixRecords();
    // The bytes of the first `count` of the six records, back to back, for runs that stop early.
    return Joined({all.begin(), all.begin() + std::ptrdiff_t(count)});
}

// The answers to the records in the order they are written, then "y\r" for every later one.
std::vector<Reply> Verdicts(std::vector<Reply> first)
{
    first.emplace_back("y\r");
    return first;
}

class ScriptedDownload : public ::testing::Test {
protected:
    // A loader's answers to the wake-up bytes, to the download request and to the records.
    void Loader(std::vector<Reply> wake, Reply request, std::vector<Reply> verdicts, std::function<void()> onRecord = {})
    {
        // Answers to "A" are used in order, one per wake-up byte. onRecord runs as each record
        // arrives, and tests use it to hold the unit or hang it up during a download.
        unit_.On("A", std::move(wake));
        unit_.On("Download Request\r", std::move(request));
        unit_.On(IsRecord, std::move(verdicts), std::move(onRecord));
    }
    // A loader that is awake and grants the download; each record's verdict as `verdicts` says.
    void AwakeLoader(std::vector<Reply> verdicts = {}, std::function<void()> onRecord = {})
    {
        Loader({"OK\r\n"}, "DATA\r\n", Verdicts(std::move(verdicts)), std::move(onRecord));
    }
    void Start()
    {
        // The thread opens "/dev/ttyS0" through line_'s opener, so it reaches the scripted unit
        // and no real port.
        thread_ = std::make_unique<TProThread>("/dev/ttyS0", ListOf(SixRecords()), view_, line_);
    }
    void Run()
    {
        Start();
        thread_->WaitFor();
    }
    // Each sleep on the fake clock is one pause between erase polls; no real time passes.
    int Pauses() const { return int(clock_.Sleeps().size()); }

    // Declaration order matters: unit_ is built with clock_, and line_ uses both clock_ and
    // unit_'s opener. thread_, declared last, is destroyed first, before the members it was given.
    qz5::test::FakeClock clock_;
    qz5::test::ScriptedUnit unit_{clock_};
    ProgrammingRecorder view_;
    ProgrammingLine line_{.timeouts = PatientTimeouts(), .clock = &clock_, .openPort = unit_.Opener()};
    std::unique_ptr<TProThread> thread_;
};

TEST_F(ScriptedDownload, OpensTheLoadersLineAndSendsEveryRecordOnce)
{
    AwakeLoader();
    Run();
    // Exactly one open happens, at 115200, and the port gets exactly the patient timeouts.
    EXPECT_EQ(unit_.Opens(), (std::vector<std::pair<std::string, int>>{{"/dev/ttyS0", 115200}}));
    EXPECT_EQ(unit_.Timeouts(), PatientTimeouts());
    // One "A" is enough when the first wake-up is answered; after it come the request and each
    // record once.
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + Joined(SixRecords()));
    // The first three records may have to wait for the erase; each ends with "Downloading" again.
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kDownloading, kDownloading, kDownloading,
                                        kSuccess, "ended"}));
    EXPECT_EQ(Pauses(), 0);
}

TEST_F(ScriptedDownload, AResendRequestSendsTheSameRecordAgainWithoutAdvancing)
{
    // Record 4 is answered "R\r" and then "r\n", and both ask for a resend, so its text goes out
    // three times: two copies follow the first.
    AwakeLoader({"y\r", "y\r", "y\r", "R\r", "r\n"});
    Run();
    auto expected = SixRecords();
    expected.insert(expected.begin() + 3, 2, expected[3]);
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + Joined(expected));
    // Progress pairs the record number with the run's total resends so far: 4/1 and 4/2 are the
    // resends, and records 5 and 6 keep the count at 2.
    EXPECT_EQ(view_.Progress(), (Events{"1/0", "2/0", "3/0", "4/0", "4/1", "4/2", "5/2", "6/2"}));
    EXPECT_EQ(view_.Messages().end()[-2], kSuccess);
}

struct VerdictCase {
    const char* name;
    Reply reply;  // the answer to record 5
    std::string error;
};

void PrintTo(const VerdictCase& testCase, std::ostream* out) { *out << testCase.name; }

class ScriptedVerdicts : public ScriptedDownload, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(ScriptedVerdicts, EndTheDownloadAtTheRecordTheyAnswer)
{
    // Records 1 to 4 are accepted and record 5 gets the case's reply; no record after it may go
    // out.
    AwakeLoader({"y\r", "y\r", "y\r", "y\r", GetParam().reply});
    Run();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + FirstRecords(5));
    EXPECT_EQ(view_.Progress().back(), "5/0");
    EXPECT_EQ(view_.Messages().end()[-2], "error:" + GetParam().error);
    // A zero timeout checks the recorded events once: Success must never have been reported.
    EXPECT_FALSE(view_.WaitFor(kSuccess, 0ms));
}

// A verdict needs two bytes. 'n' or 'N' rejects, another first byte such as 'x' is invalid, and
// one byte, none, or an answer after kTooLate's 2500 ms (beyond the 1500 ms patience) count as no
// answer.
INSTANTIATE_TEST_SUITE_P(
    Unit, ScriptedVerdicts,
    ::testing::Values(VerdictCase{"LowerCaseN", "n\r", "Unit rejected 'S' data"},
                      VerdictCase{"UpperCaseN", "N\r", "Unit rejected 'S' data"},
                      VerdictCase{"AnotherByte", "x\r", "Invalid Unit Response"},
                      VerdictCase{"SingleByte", "y", "Unit Failed to Respond"},
                      VerdictCase{"Silence", "", "Unit Failed to Respond"},
                      VerdictCase{"TooLate", {"y\r", kTooLate}, "Unit Failed to Respond"}),
    testsupport::CaseName());

TEST_F(ScriptedDownload, UpperCaseYAndAnyCompanionByteAccept)
{
    Loader({"OK\r\n"}, "DATA\r\n", {"Y?"});
    Run();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + Joined(SixRecords()));
    EXPECT_TRUE(view_.WaitFor(kSuccess, 0ms));
}

TEST_F(ScriptedDownload, TheUnitMayEraseWhileItTakesTheFirstRecords)
{
    // Record 1's verdict comes 5 s after it is written. Each read of 1.52 s plus a 200 ms pause
    // takes 1.72 s; after three of them 5.16 s have passed, so the fourth read finds the verdict
    // and only three pauses are taken.
    AwakeLoader({{"y\r", 5s}});
    Run();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + Joined(SixRecords()));
    // Reads of 1.52 s, each followed by a pause of 200 ms, until the verdict 5 s after the record.
    EXPECT_EQ(clock_.Sleeps(), (std::vector<std::chrono::milliseconds>{200ms, 200ms, 200ms}));
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kErasing, kDownloading, kDownloading,
                                        kDownloading, kSuccess, "ended"}));
}

TEST_F(ScriptedDownload, AnEraseLongerThanThePollLimitFails)
{
    // Record 1 is accepted and record 2 is never answered, so polling goes on until the limit of
    // 500 pauses.
    AwakeLoader({"y\r", ""});
    Run();
    EXPECT_EQ(Pauses(), 500) << "only the second record's wait reaches the limit";
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + FirstRecords(2));
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kDownloading, kErasing,
                                        "error:Unit Failed to Respond", "ended"}));
}

TEST_F(ScriptedDownload, FromRecordFourOnTheUnitGetsNoEraseWait)
{
    // Record 4 answers after kTooLate. With no erase poll for it, the single patient read fails
    // and no pause is taken.
    AwakeLoader({"y\r", "y\r", "y\r", {"y\r", kTooLate}});
    Run();
    EXPECT_EQ(Pauses(), 0);
    EXPECT_EQ(view_.Messages().end()[-2], "error:Unit Failed to Respond");
}

struct RequestCase {
    const char* name;
    Reply answer;
    std::string error;
};

void PrintTo(const RequestCase& testCase, std::ostream* out) { *out << testCase.name; }

class ScriptedRequestAnswers : public ScriptedDownload, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ScriptedRequestAnswers, DecideWhetherRecordsGoOut)
{
    // The request gets the case's answer. The verdict is there only in case records go out, and
    // none may.
    Loader({"OK\r\n"}, GetParam().answer, {"y\r"});
    Run();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r");
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, "error:" + GetParam().error, "ended"}));
}

// Fewer than four bytes, or none, make a failed response; four or more that do not begin with
// "DATA" in capitals are invalid.
INSTANTIATE_TEST_SUITE_P(
    Unit, ScriptedRequestAnswers,
    ::testing::Values(RequestCase{"ThreeBytes", "DAT", "Failed response after Download Request sent"},
                      RequestCase{"Silence", "", "Failed response after Download Request sent"},
                      RequestCase{"NotData", "NOPE", "No/Invalid Response from Data"},
                      RequestCase{"LowerCaseData", "data\r\n", "No/Invalid Response from Data"}),
    testsupport::CaseName());

TEST_F(ScriptedDownload, DataWithMoreBytesAndOkWithMoreBytesAreAccepted)
{
    // Bytes after the expected start of either answer are ignored.
    Loader({"OK\r\n>"}, "DATA READY\r\n", {"y\r"});
    Run();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + Joined(SixRecords()));
    EXPECT_TRUE(view_.WaitFor(kSuccess, 0ms));
}

TEST_F(ScriptedDownload, AUnitSwitchedOnLateGetsAnABytesUntilItAnswers)
{
    // Three wake-ups go unanswered before "OK\r\n", so the thread sends "A" four times in all
    // before the request.
    Loader({"", "", "", "OK\r\n"}, "DATA\r\n", {"y\r"});
    Run();
    EXPECT_EQ(unit_.Received(), "AAAA" "Download Request\r" + Joined(SixRecords()));
    EXPECT_TRUE(view_.WaitFor(kSuccess, 0ms));
}

TEST_F(ScriptedDownload, AStopDuringTheHandshakeStillAsksForTheDownload)
{
    qz5::test::Hold hold;
    // The handler reaches Here on the first "A"; the test waits for that, stops the thread and
    // then releases the unit, so the stop lands during the handshake.
    unit_.On("A", "", [&] { hold.Here(); });
    Start();
    ASSERT_TRUE(hold.WaitUntilReached());
    thread_->Terminate();
    hold.Release();
    thread_->WaitFor();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r");
    // Expected order: the request still goes out unanswered and fails, then the stop is reported,
    // then "ended".
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, "error:Failed response after Download Request sent",
                                        "error:Programming Thread Terminated", "ended"}));
}

TEST_F(ScriptedDownload, GarbageAnswersKeepTheHandshakeGoingUntilAStop)
{
    qz5::test::Hold hold;
    int wakes = 0;
    // Every "A" gets three bytes that are not an "OK". The fourth wake-up holds the unit, so the
    // stop arrives during the handshake.
    unit_.On("A", "\x80\xfe\x01", [&] {
        if (++wakes == 4)
            hold.Here();
    });
    unit_.On("Download Request\r", "DATA\r\n");
    Start();
    ASSERT_TRUE(hold.WaitUntilReached());
    // Until the stop only Handshaking is shown: the garbage answers alone never end the handshake.
    EXPECT_EQ(view_.Messages(), Events{kHandshaking});
    thread_->Terminate();
    hold.Release();
    thread_->WaitFor();
    // The loader is awake and grants the request; the stop comes before the first record.
    EXPECT_EQ(unit_.Received(), "AAAA" "Download Request\r");
    EXPECT_EQ(view_.Messages(), (Events{kHandshaking, kDownloading, kSuccess,
                                        "error:Programming Thread Terminated", "ended"}));
}

TEST_F(ScriptedDownload, AStopBetweenRecordsEndsWithoutAFailure)
{
    // The stop comes while record 4 is being written: the download cannot go further.
    qz5::test::Hold hold;
    // Counts records as they arrive; the fourth holds the unit while it is being written.
    int records = 0;
    AwakeLoader({}, [&] {
        if (++records == 4)
            hold.Here();
    });
    Start();
    ASSERT_TRUE(hold.WaitUntilReached());
    thread_->Terminate();
    hold.Release();
    thread_->WaitFor();
    EXPECT_EQ(unit_.Received(), "A" "Download Request\r" + FirstRecords(4));
    EXPECT_EQ(view_.Progress().back(), "4/0");
    const Events messages = view_.Messages();
    // Only the last three messages are fixed here: Success, the stop, then "ended".
    EXPECT_EQ(Events(messages.end() - 3, messages.end()),
              (Events{kSuccess, "error:Programming Thread Terminated", "ended"}));
}

TEST_F(ScriptedDownload, AUnitThatHangsUpWhileErasingEndsTheWaitAtOnce)
{
    // Record 1 is never answered: the unit erases, and its line goes down meanwhile.
    AwakeLoader({""}, [this] { unit_.HangUp(); });
    Run();
    EXPECT_LT(Pauses(), 500) << "the poll went on after the device had gone";
    // The failure comes two events before the end, followed by "line lost" and then "ended".
    EXPECT_EQ(view_.Messages().end()[-3], "error:Unit Failed to Respond");
    EXPECT_EQ(view_.Messages().end()[-2], "line lost");
}

TEST_F(ScriptedDownload, APortThatCannotBeOpenedSendsNothing)
{
    // Every open is refused with an exclusive-use failure and EBUSY; the thread must report the
    // error and the port problem and write nothing.
    unit_.RefuseOpens({link::OpenFailure::Step::ExclusiveUse, EBUSY});
    Run();
    EXPECT_EQ(view_.Events(), (Events{"error:Failed to open Comm Port", "port problem", "ended"}));
    EXPECT_EQ(unit_.Received(), "");
}

}  // namespace
}  // namespace qz5::firmware
