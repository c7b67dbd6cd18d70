// The S-record loader on hand-made files: what it keeps of each line and which files it refuses.

#include "firmware/SRecordFile.h"

#include "CaseName.h"
#include "FirmwareFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace qz5::firmware {
namespace {

// Each record's text as a string, so that a whole load can be compared as one vector.
std::vector<std::string> Texts(const RecordList& records)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < records.size(); ++i)
        texts.emplace_back(records[i]);
    return texts;
}

// A header, a data record and an end record, written without line ends; each case adds its own
// ends.
const std::string kHeader = "S00600004844521B";
const std::string kData = "S1130000285F245F2212226A000424290008237C2A";
const std::string kEnd = "S9030000FC";

// content is written to the file as it stands; texts are the records the loader must keep, each
// with its CR.
struct LoadCase {
    const char* name;
    std::string content;
    LoadOutcome outcome;
    std::vector<std::string> texts;
};

void PrintTo(const LoadCase& testCase, std::ostream* out) { *out << testCase.name; }

class LoadSRecordFileCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSRecordFileCases, KeepsEachLineOrRejectsTheFile)
{
    const LoadCase& c = GetParam();
    const test::FileFolder folder;
    // Each case writes its content into a folder of its own and loads the file by its path.
    const LoadedFile loaded = LoadSRecordFile(folder.Write("firmware.m00", c.content));
    EXPECT_EQ(loaded.outcome, c.outcome);
    EXPECT_EQ(Texts(loaded.records), c.texts);
}

// Count FF is the largest: 2 × 0xFF = 510 digits follow the four-character head, so the kept text
// is 514 characters plus a CR, 515 in all.
const std::string k515 = "S1FF" + std::string(510, 'A');

// In these cases a line's count, its third and fourth characters in upper-case hex, fixes its
// length: 2 × count + 4 characters are kept with a CR, and the two bytes after them are skipped
// whatever they are. Trace of LineEndBytesNotLookedAt: "S500" has count 0, so 4 characters are
// kept and "ab" is skipped; "S9030000FC" has count 3, so 10 are kept and "zz" is skipped. One
// empty line at the end is accepted, two are not. A record cut short is a ReadError, while a tail
// shorter than the four-character head is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadSRecordFileCases,
    ::testing::Values(
        LoadCase{"CrLfLines", kHeader + "\r\n" + kData + "\r\n" + kEnd + "\r\n", LoadOutcome::Loaded,
                 {kHeader + "\r", kData + "\r", kEnd + "\r"}},
        LoadCase{"LastLineWithoutLineEnd", kData + "\r\n" + kEnd, LoadOutcome::Loaded,
                 {kData + "\r", kEnd + "\r"}},
        LoadCase{"OneEmptyLineAtTheEnd", kData + "\r\n" + kEnd + "\r\n\r\n", LoadOutcome::Loaded,
                 {kData + "\r", kEnd + "\r"}},
        LoadCase{"TwoEmptyLinesAtTheEnd", kData + "\r\n\r\n\r\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"LineFeedOnly", kData + "\n" + kEnd + "\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"CountZero", "S500\r\n", LoadOutcome::Loaded, {"S500\r"}},
        LoadCase{"CountFF", k515 + "\r\n", LoadOutcome::Loaded, {k515 + "\r"}},
        LoadCase{"WrongChecksumKept", "S1030000FF\r\n", LoadOutcome::Loaded, {"S1030000FF\r"}},
        LoadCase{"TypeAndDigitsNotLookedAt", "SZ02xyzw\r\n", LoadOutcome::Loaded, {"SZ02xyzw\r"}},
        LoadCase{"LineEndBytesNotLookedAt", "S500ab" + kEnd + "zz", LoadOutcome::Loaded,
                 {"S500\r", kEnd + "\r"}},
        LoadCase{"Empty", "", LoadOutcome::NotLoaded, {}},
        LoadCase{"OnlyOneEmptyLine", "\r\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"NotStartingWithS", "s1030000FC\r\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), LoadOutcome::NotLoaded, {}},
        LoadCase{"LowerCaseCount", "S10a" + std::string(20, '0') + "\r\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"CountNotHex", "S1G0" + std::string(32, '0') + "\r\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"BadLineAfterGoodOnes", kData + "\r\n" + kEnd + "\r\nXY\r\n", LoadOutcome::NotLoaded, {}},
        LoadCase{"EndsTwoCharactersEarly", kData + "\r\n" + kEnd.substr(0, kEnd.size() - 2),
                 LoadOutcome::ReadError, {}},
        LoadCase{"EndsInTheHeader", kData + "\r\nS1", LoadOutcome::Loaded, {kData + "\r"}},
        LoadCase{"CountLongerThanTheFile", "S1FF00\r\n", LoadOutcome::ReadError, {}}),
    testsupport::CaseName());

TEST(LoadSRecordFile, EveryTextIsTwiceItsCountPlusFiveBytes)
{
    const test::FileFolder folder;
    // Worked sizes: "S500" gives 4 + 1 = 5, k515 gives 515, and kData, with count 0x13, gives 38 +
    // 5 = 43; TextBytes is their sum, 563.
    const LoadedFile loaded = LoadSRecordFile(folder.Write("f.m00", "S500\r\n" + k515 + "\r\n" + kData + "\r\n"));
    ASSERT_EQ(loaded.records.size(), 3u);
    EXPECT_EQ(loaded.records[0].size(), 5u);
    EXPECT_EQ(loaded.records[1].size(), 515u);
    EXPECT_EQ(loaded.records[2].size(), 2u * 0x13 + 5);
    EXPECT_EQ(loaded.records.TextBytes(), 5u + 515 + 2 * 0x13 + 5);
}

TEST(LoadSRecordFile, PathsThatAreNoReadableFileAreNotLoaded)
{
    const test::FileFolder folder;
    const std::string unreadable = folder.Write("unreadable.m00", kData + "\r\n");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    // chmod 0 removes every permission, but a process running as root may still read the file, so
    // that path is skipped there.
    const bool rootReadsAnyway = ::access(unreadable.c_str(), R_OK) == 0;
    // A directory, a missing file, an empty path and, unless it is readable anyway, an unreadable
    // file must each give NotLoaded with no records.
    for (const std::string& path : {folder.path().string(), (folder.path() / "missing.m00").string(),
                                    std::string(), unreadable}) {
        if (path == unreadable && rootReadsAnyway)
            continue;
        const LoadedFile loaded = LoadSRecordFile(path);
        EXPECT_EQ(loaded.outcome, LoadOutcome::NotLoaded) << path;
        EXPECT_TRUE(loaded.records.empty()) << path;
    }
}

struct ProblemCase {
    const char* name;
    std::string content;
    LoadProblem problem;
};

void PrintTo(const ProblemCase& testCase, std::ostream* out) { *out << testCase.name; }

class LoadProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(LoadProblems, SayWhyAFileIsNotLoaded)
{
    const test::FileFolder folder;
    const LoadedFile loaded = LoadSRecordFile(folder.Write("firmware.m00", GetParam().content));
    EXPECT_EQ(loaded.problem, GetParam().problem);
    // Every problem has a text, and only None has an empty one.
    EXPECT_EQ(LoadProblemText(loaded.problem).empty(), GetParam().problem == LoadProblem::None);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadProblems,
    ::testing::Values(ProblemCase{"Loaded", kData + "\r\n", LoadProblem::None},
                      ProblemCase{"LineFeedEnds", kHeader + "\n" + kData + "\n" + kEnd + "\n", LoadProblem::LineFeedEnds},
                      ProblemCase{"NotSRecords", "Hello\r\n", LoadProblem::NotSRecords},
                      ProblemCase{"Empty", "", LoadProblem::Empty},
                      ProblemCase{"CutShort", "S1FF00", LoadProblem::EndsInsideARecord}),
    testsupport::CaseName());

TEST(LoadSRecordFile, LineFeedEndsAreExplainedWithTheirFix)
{
    EXPECT_EQ(LoadProblemText(LoadProblem::LineFeedEnds),
              "Line ends are LF; the loader needs CR LF (srec_cat ... -line-termination=crlf).");
}

// A file picked with "All Files" may be anything: it is refused without taking its size in memory.
TEST(LoadSRecordFile, AFileLargerThanAnyFirmwareIsRefused)
{
    const test::FileFolder folder;
    const std::string huge = folder.Write("huge.m00", kData + "\r\n");
    // 40 << 30 bytes is 40 GiB. truncate extends the file without writing data, so the test costs
    // no real disk space, and the loader must still answer TooLarge.
    ASSERT_EQ(::truncate(huge.c_str(), 40LL << 30), 0);  // 40 GB, sparse
    const LoadedFile loaded = LoadSRecordFile(huge);
    EXPECT_EQ(loaded.outcome, LoadOutcome::NotLoaded);
    EXPECT_EQ(loaded.problem, LoadProblem::TooLarge);

    // One byte past kLargestFirmwareFile is already too large.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kLargestFirmwareFile) + 1), 0);
    EXPECT_EQ(LoadSRecordFile(huge).problem, LoadProblem::TooLarge);

    const std::string largest = folder.Write("largest.m00", "");
    // A file of exactly kLargestFirmwareFile bytes passes the size check, so the limit is
    // inclusive; its zero bytes then fail as NotSRecords.
    ASSERT_EQ(::truncate(largest.c_str(), off_t(kLargestFirmwareFile)), 0);  // zeros: no record
    EXPECT_EQ(LoadSRecordFile(largest).problem, LoadProblem::NotSRecords);
}

// A saved path that names a pipe must not hold up the program's start.
TEST(LoadSRecordFile, APipeIsRefusedWithoutWaitingForAWriter)
{
    const test::FileFolder folder;
    const std::string pipe = (folder.path() / "pipe.m00").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The load runs on another thread so that a blocked open cannot hang the test; the wait for it
    // is bounded at 20 s.
    auto load = std::async(std::launch::async, [&] { return LoadSRecordFile(pipe); });
    if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "opening the pipe waits for a writer";
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go
    }
    // get() returns once the load has finished; if the open was blocked, the write-side open above
    // lets it finish.
    const LoadedFile loaded = load.get();
    EXPECT_EQ(loaded.outcome, LoadOutcome::NotLoaded);
    EXPECT_EQ(loaded.problem, LoadProblem::NotAFile);
    // A directory is refused as NotAFile as well.
    EXPECT_EQ(LoadSRecordFile(folder.path().string()).problem, LoadProblem::NotAFile);
}

TEST(HexDigitValue, ReadsUpperCaseDigitsOnly)
{
    // The second argument is the digit's position from the right: position 1 weighs the digit by
    // 16, so 'F' at 1 gives 0xF0.
    EXPECT_EQ(HexDigitValue('0', 0), 0);
    EXPECT_EQ(HexDigitValue('9', 0), 9);
    EXPECT_EQ(HexDigitValue('A', 0), 10);
    EXPECT_EQ(HexDigitValue('F', 1), 0xF0);
    EXPECT_EQ(HexDigitValue('7', 1), 0x70);
    // Refused: lower case, a letter past F, the characters just outside the ASCII digit and letter
    // ranges, a space, NUL and a high byte.
    for (const char other : {'a', 'f', 'G', '/', ':', '@', ' ', '\0', '\xff'})
        EXPECT_FALSE(HexDigitValue(other, 0).has_value()) << int(other);
}

TEST(LoadStatusText, FollowsTheRecordCountAndThePath)
{
    // With records the file counts as loaded. With none, the second argument chooses between the
    // not-found text and the still-loading text.
    EXPECT_EQ(LoadStatusText(3, false), "File Loaded");
    EXPECT_EQ(LoadStatusText(0, false), "File Not Found OR File Not Formatted Correctly");
    EXPECT_EQ(LoadStatusText(0, true), "Loading File");
}

}  // namespace
}  // namespace qz5::firmware
