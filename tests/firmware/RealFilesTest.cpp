// S-record files that GNU objcopy and srec_cat make from a real ELF program: the loader keeps every
// line as it is, and a download delivers exactly those texts to the unit, in order.

#include "firmware/SRecordFile.h"
#include "firmware/TProThread.h"

#include "CaseName.h"
#include "FirmwareFiles.h"
#include "PatientLine.h"
#include "ProgrammingRecorder.h"
#include "QuietUnit.h"
#include "SimulatedUnit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;

// A program file on the test machine, used only as the binary input that the tools turn into
// S-records.
constexpr const char* kElfProgram = "/bin/true";

std::string ContentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The lines of a CR LF file, each with a CR for its line end, as the unit is to receive them.
std::vector<std::string> CrLfLines(const std::string& content)
{
    std::vector<std::string> lines;
    // Each line runs up to its CR LF and gets a lone CR back. Text after the last CR LF is
    // dropped, so a file with LF-only ends gives no lines at all.
    for (std::size_t start = 0, end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start) + "\r");
    return lines;
}

// Copies each record's text out of the list so that the whole load can be compared as one vector.
std::vector<std::string> Texts(const RecordList& records)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < records.size(); ++i)
        texts.emplace_back(records[i]);
    return texts;
}

struct Maker {
    const char* name;
    const char* command;  // %in: the ELF program, %out: the S-record file
    const char* recordTypes;  // the types the file must hold
};

void PrintTo(const Maker& testCase, std::ostream* out) { *out << testCase.name; }

std::string Filled(std::string command, const std::string& out)
{
    // Replaces the first %in with the program path and the first %out with the output path; 2>&1
    // puts the tool's errors into the test output with its other messages.
    command.replace(command.find("%in"), 3, kElfProgram);
    command.replace(command.find("%out"), 4, out);
    return command + " 2>&1";
}

class MadeFiles : public ::testing::TestWithParam<Maker> {
protected:
    std::string Make()
    {
        const std::string out = (folder_.path() / "made.srec").string();
        // Any nonzero result from std::system fails the case and names the command that was run.
        EXPECT_EQ(std::system(Filled(GetParam().command, out).c_str()), 0) << GetParam().command;
        return out;
    }
    test::FileFolder folder_;
};

TEST_P(MadeFiles, LoadEveryLineVerbatim)
{
    const std::string path = Make();
    const std::string content = ContentOf(path);
    const std::vector<std::string> lines = CrLfLines(content);
    // More than 100 lines means a whole program was converted, so the comparison below covers many
    // records.
    ASSERT_GT(lines.size(), 100u);
    // Each wanted record type must start some line. Prefixing a newline to the content lets the
    // first line match "\nS" like all the others.
    for (const char* type = GetParam().recordTypes; *type; ++type)
        EXPECT_NE(("\n" + content).find(std::string("\nS") + *type), std::string::npos) << "S" << *type;

    const LoadedFile loaded = LoadSRecordFile(path);
    EXPECT_EQ(loaded.outcome, LoadOutcome::Loaded);
    // The loader's texts must equal the file's lines, each with its CR, in order: nothing may be
    // reformatted or dropped.
    EXPECT_EQ(Texts(loaded.records), lines);
}

// objcopy is used with its own defaults. srec_cat is asked for CR LF ends, a data-count record and
// an execution start address, with 2, 3 or 4 address bytes, so its files must hold S1/S5/S9,
// S2/S5/S8 or S3/S5/S7.
INSTANTIATE_TEST_SUITE_P(
    Tools, MadeFiles,
    ::testing::Values(
        Maker{"Objcopy", "objcopy -O srec %in %out", "019"},
        Maker{"SrecCatS19", "srec_cat %in -binary -o %out -motorola -address-length=2 -line-termination=crlf "
                            "-enable=data-count -execution-start-address=0x100", "159"},
        Maker{"SrecCatS28", "srec_cat %in -binary -o %out -motorola -address-length=3 -line-termination=crlf "
                            "-enable=data-count -execution-start-address=0x100", "258"},
        Maker{"SrecCatS37", "srec_cat %in -binary -o %out -motorola -address-length=4 -line-termination=crlf "
                            "-enable=data-count -execution-start-address=0x100", "357"}),
    testsupport::CaseName());

TEST(MadeFile, WithLineFeedEndsIsRejected)
{
    const test::FileFolder folder;
    const std::string out = (folder.path() / "lf.srec").string();
    ASSERT_EQ(std::system(Filled("srec_cat %in -binary -o %out -motorola", out).c_str()), 0);
    // Without -line-termination=crlf the made file must hold no CR at all; this is checked before
    // the loader is tried.
    ASSERT_EQ(ContentOf(out).find('\r'), std::string::npos);
    const LoadedFile loaded = LoadSRecordFile(out);
    EXPECT_EQ(loaded.outcome, LoadOutcome::NotLoaded);
    EXPECT_TRUE(loaded.records.empty());
}

TEST(MadeFile, DownloadsToTheUnitExactlyAsItsLines)
{
    const test::FileFolder folder;
    const std::string out = (folder.path() / "objcopy.srec").string();
    ASSERT_EQ(std::system(Filled("objcopy -O srec %in %out", out).c_str()), 0);
    LoadedFile loaded = LoadSRecordFile(out);
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);

    sim::SimulatedUnit unit(testsupport::QuietUnit());
    unit.startLoader({});
    test::ProgrammingRecorder view;
    // The loaded records move into the shared list the thread reads, and the line waits as long as
    // the patient timeouts allow.
    TProThread thread(unit.devicePath(), std::make_shared<const RecordList>(std::move(loaded.records)), view,
                      {.timeouts = test::PatientTimeouts()});
    thread.WaitFor();
    // The last event is "ended", so the one before it is the run's final status.
    EXPECT_EQ(view.Messages().end()[-2], "status:Success");
    // What the unit stored must equal the file's lines byte for byte, in the same order.
    EXPECT_EQ(unit.loadedRecords(), CrLfLines(ContentOf(out)));
}

}  // namespace
}  // namespace qz5::firmware
