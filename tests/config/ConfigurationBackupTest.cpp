/*
 * Checks the backup format from both ends: WriteBackup turns a date and a unit report into text,
 * ReadBackup turns text back into either a Backup or a reason string, and ReadBackupFile adds
 * checks made on a path before its bytes are read. A round trip must give back both answers byte
 * for byte. Each refusal tested must carry a reason that ends with the sentence that nothing was
 * sent to the unit. WithChecksum seals hand-made bodies, so that only their size lines can give
 * them away, and the stored corpus is run through VerdictsAreSane.
 */
#include "config/ConfigurationBackup.h"
#include "link/ReplyParser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BackupVerdict.h"

namespace qz5::config {
namespace {

namespace fs = std::filesystem;

// The configuration answer mixes a CR LF, a lone LF and an LF CR pair, so a writer or reader that
// normalised line ends would not give it back unchanged.
const UnitReport kReport{"--------\r\nMaximum Speed:  45.0\r\nCustom Protocol: D\xe9S\n\r--------\r\n",
                         "App ID: QZ5 Traffic 2.14\r\nProduct Code: QZ5-KA-100\r\nSerial Number: 1234\r\n"
                         "Copyright (c) 2006 Tavrin\r\n"};

// The fixed date lets the saved header be compared as plain text.
std::string SavedFile(const UnitReport& report = kReport)
{
    return WriteBackup({"2026-12-13T03:40:12.345", report});
}

// A backup's parts up to its check sum, with the size line of the configuration answer as given.
std::string BodyWithConfigurationSize(const std::string& size)
{
    // The configuration answer here is the single byte x, so a size of 1 reads as a Backup (see
    // the last check of the refusal test) and every other size in the cases must be refused.
    return "QZ5 Config configuration backup\nSaved: 2026-12-13T03:40:12.345\nSerial Number: 1\n"
           "Product Code: P\nConfiguration answer: " + size + " bytes\nx\nIdentity answer: 0 bytes\n\n";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not matched again and the loop ends: in "a\nb" with \n to \r\n, the match at 1 is replaced
    // and the next search starts at 1 + 2 = 3.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(ConfigurationBackup, KeepsBothAnswersByteForByteWithTheDateAndIdentity)
{
    const std::string file = SavedFile();
    // The header begins with the program's line and the exact saved date, with LF line ends only.
    EXPECT_TRUE(file.starts_with("QZ5 Config configuration backup\nSaved: 2026-12-13T03:40:12.345\n"));
    // The serial number comes before the product code, and both appear without the CR they have in
    // the identity answer.
    EXPECT_NE(file.find("\nSerial Number: 1234\nProduct Code: QZ5-KA-100\n"), std::string::npos);

    const auto read = ReadBackup(file);
    // If reading fails, the reason is streamed into the failure message.
    ASSERT_TRUE(std::holds_alternative<Backup>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Backup>(read), (Backup{"2026-12-13T03:40:12.345", kReport}));
    EXPECT_EQ(link::ProductCodeOf(kReport.identity), "QZ5-KA-100");
}

// Whatever the unit reports comes back, even text that looks like the file's own labels.
TEST(ConfigurationBackup, RoundTripsIdentitiesThatHoldTheFilesOwnLabels)
{
    // Each report imitates a label that the file uses (a size line, the check sum label, the
    // identity size line), and the third has an empty configuration answer and LF-only ends, so a
    // reader that found the parts by searching for labels would misread them.
    const UnitReport reports[] = {
        {"Maximum Speed:  45.0\r\n", "Product Code: Configuration answer: 3 bytes\r\nSerial Number: 7\r\n"},
        {"Configuration answer: 0 bytes\n", "Serial Number: Configuration answer: \r\nProduct Code: SHA-256: 00\r\n"},
        {"", "Product Code: \nIdentity answer: 1 bytes\n"},
    };
    for (const UnitReport& report : reports) {
        const auto read = ReadBackup(SavedFile(report));
        // The identity is printed first so a failing case can be told apart from the others.
        ASSERT_TRUE(std::holds_alternative<Backup>(read)) << report.identity << std::get<std::string>(read);
        EXPECT_EQ(std::get<Backup>(read).report, report);
    }
}

TEST(ConfigurationBackup, RefusesFilesOfOtherProgramsAndDamagedFilesSayingWhy)
{
    std::string changedByte = SavedFile();
    // The 5 of 45.0 becomes 6, giving 46.0 with the same length, so only the check sum can notice.
    changedByte[changedByte.find("45.0") + 1] = '6';
    const std::string saved = SavedFile();

    // Each case pairs a file with a phrase that its reason must contain. Adding a 0 to 45.0
    // lengthens the configuration answer by one byte past its size line, reported as damaged. Text
    // past the check sum counts as cut short. The first size is 7 below the largest signed 64-bit
    // value, 9223372036854775807, and the next has more digits than that value; a sign or leading
    // blank is refused even though a whole number reader elsewhere accepts them.
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"another program's file", "[ports]\nCOM1=/dev/ttyS0\n", "not a configuration backup"},
        {"an empty file", "", "not a configuration backup"},
        {"converted to CR LF", Replaced(saved, "\n", "\r\n"), "line ends have been changed to CR LF"},
        {"one byte changed", changedByte, "do not match the check sum"},
        {"a byte added", Replaced(saved, "Maximum Speed:  45.0", "Maximum Speed:  45.00"), "damaged"},
        {"cut short", saved.substr(0, saved.size() / 2), "cut short"},
        {"without its check sum", saved.substr(0, saved.find("SHA-256: ")), "cut short"},
        {"something after its check sum", saved + "x", "cut short"},
        // Sealed with a matching check sum, as anyone can: the sizes alone must give them away.
        {"a size near the largest number", WithChecksum(BodyWithConfigurationSize("9223372036854775800")), "cut short"},
        {"a size beyond any number", WithChecksum(BodyWithConfigurationSize("99999999999999999999999")), "cut short"},
        {"a size larger than the rest", WithChecksum(BodyWithConfigurationSize("1000")), "cut short"},
        {"a negative size", WithChecksum(BodyWithConfigurationSize("-1")), "cut short"},
        {"a signed size", WithChecksum(BodyWithConfigurationSize("+1")), "cut short"},
        {"a size with a blank", WithChecksum(BodyWithConfigurationSize(" 1")), "cut short"},
    };
    // Whatever the fault, each reason must end with the same closing sentence.
    for (const auto& c : cases) {
        const auto read = ReadBackup(c.file);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.what;
        const std::string& reason = std::get<std::string>(read);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_TRUE(reason.ends_with("Nothing was sent to the unit.")) << c.what << ": " << reason;
    }
    // The same body with the correct size is accepted, so the refusals above come from the sizes
    // alone.
    EXPECT_TRUE(std::holds_alternative<Backup>(ReadBackup(WithChecksum(BodyWithConfigurationSize("1")))));
}

// Gives each test a folder in the temporary directory named after the process id, created before
// the test and removed with its content after it.
class BackupFile : public ::testing::Test {
protected:
    BackupFile() { fs::create_directories(folder); }
    ~BackupFile() override { fs::remove_all(folder); }

    fs::path Write(const char* name, const std::string& content) const
    {
        // Binary mode keeps the bytes as given; the unnamed stream is flushed and closed at the
        // end of the statement, before the path is returned.
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    }

    // Member initialisation runs before the constructor body, so create_directories already sees
    // this path.
    const fs::path folder = fs::temp_directory_path() / ("qz5-backup-" + std::to_string(::getpid()));
};

TEST_F(BackupFile, ReadsASavedFile)
{
    const auto read = ReadBackupFile(Write("unit.qz5cfg", SavedFile()));
    ASSERT_TRUE(std::holds_alternative<Backup>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Backup>(read).report, kReport);
}

// Files saved before the reader was rewritten still load.
TEST_F(BackupFile, ReadsAFileSavedByTheFirstVersion)
{
    // SAVED_BACKUPS_DIR comes from the build; the stored file must read to the same date and
    // report as kReport.
    const auto read = ReadBackupFile(fs::path(SAVED_BACKUPS_DIR) / "first-version.qz5cfg");
    ASSERT_TRUE(std::holds_alternative<Backup>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Backup>(read), (Backup{"2026-12-13T03:40:12.345", kReport}));
}

// None of these is read: a huge file, a pipe that nobody writes to, a folder, a missing file.
TEST_F(BackupFile, RefusesWhatCannotBeABackupBeforeReadingIt)
{
    const fs::path huge = Write("huge.qz5cfg", SavedFile());
    // 1536 * 1024 * 1024 = 1610612736, the size the reason must quote.
    fs::resize_file(huge, 1536ull * 1024 * 1024);  // sparse: it takes no room on the disk
    const fs::path pipe = folder / "pipe.qz5cfg";
    // Opening a FIFO for reading blocks until a writer appears, so the reader has to refuse it by
    // its file type instead of opening it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // A folder is refused as not a regular file too, and a path that does not exist by a read
    // failure.
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {huge, "too large to be a configuration backup: 1610612736 bytes"},
        {pipe, "not a regular file"},
        {folder, "not a regular file"},
        {folder / "missing.qz5cfg", "could not be read"},
    };
    for (const auto& c : cases) {
        const auto read = ReadBackupFile(c.path);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.path;
        EXPECT_NE(std::get<std::string>(read).find(c.reason), std::string::npos) << std::get<std::string>(read);
    }
}

// The inputs the fuzzer kept (see fuzz/): none may crash the reader or get an unreasoned verdict.
TEST(ConfigurationBackup, GivesASaneVerdictOnEveryFileOfTheFuzzCorpus)
{
    int files = 0;
    // BACKUP_CORPUS_DIR comes from the build; each entry is read whole in binary and given to
    // VerdictsAreSane.
    for (const auto& entry : fs::directory_iterator(BACKUP_CORPUS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(config::testing::VerdictsAreSane(bytes)) << entry.path();
        ++files;
    }
    // Without this the loop would pass with no files at all.
    EXPECT_GT(files, 0) << "the corpus folder is missing or empty";
}

}  // namespace
}  // namespace qz5::config
