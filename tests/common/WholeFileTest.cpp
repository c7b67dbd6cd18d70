/*
 * Tests WriteFileWhole and ReadSmallFile on real files in a fresh temporary folder, and on a small
 * mounted disk that is then filled. A write returns nullopt on success or the system's reason it
 * failed. A read returns either the bytes or a ReadFailure with a reason and a missing flag. The
 * checks cover replacing a file while keeping its mode and leaving no extra files, and writing
 * through a symlink. They also cover refusing anything that is not a regular file and keeping the
 * old bytes when the disk is full.
 */
#include "common/WholeFile.h"

#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qz5::common {
namespace {

// Reads up to 1 MiB (1 << 20). On failure it returns the reason in angle brackets, so an EXPECT_EQ
// against the expected content shows why the read failed.
std::string Content(const std::string& path)
{
    const auto read = ReadSmallFile(path, 1 << 20);
    const auto* bytes = std::get_if<std::string>(&read);
    return bytes ? *bytes : "<" + std::get<ReadFailure>(read).reason + ">";
}

// Lists every entry, hidden and system ones included but not "." and "..", so a leftover temporary
// file under any name makes the list differ.
QStringList FilesIn(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class WholeFileTest : public ::testing::Test {
protected:
    // Gives a path inside this test's own QTemporaryDir, which is removed together with its
    // contents when the fixture is destroyed.
    std::string In(const char* name) const { return folder_.filePath(name).toStdString(); }
    QTemporaryDir folder_;
};

TEST_F(WholeFileTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse)
{
    const std::string path = In("settings.ini");
    ASSERT_EQ(WriteFileWhole(path, "old\n"), std::nullopt);
    // The mode is set after the first write, so the later check proves that a replacement keeps
    // 0640 and does not just take the default mode.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    EXPECT_EQ(WriteFileWhole(path, "new content\n"), std::nullopt);

    EXPECT_EQ(Content(path), "new content\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masks out the file-type bits so that only permission and special bits are compared.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesIn(folder_.path().toStdString()), QStringList{"settings.ini"});
}

TEST_F(WholeFileTest, ALinkToARegularFileWritesThatFileAndStaysALink)
{
    const std::string target = In("real.ini");
    const std::string link = In("link.ini");
    ASSERT_EQ(WriteFileWhole(target, "old\n"), std::nullopt);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    EXPECT_EQ(WriteFileWhole(link, "new\n"), std::nullopt);

    EXPECT_EQ(Content(target), "new\n");
    // The write went through to the target, and the link was not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
}

TEST_F(WholeFileTest, WhatIsNoRegularFileIsNeverReplaced)
{
    const std::string fifo = In("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFifo = In("link-to-fifo");
    ASSERT_EQ(::symlink(fifo.c_str(), linkToFifo.c_str()), 0);
    const std::string dangling = In("dangling");
    ASSERT_EQ(::symlink(In("nothing").c_str(), dangling.c_str()), 0);
    const std::string folder = In("folder");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));

    // A fifo, a link to a fifo, a dangling link and a folder must each be refused with a reason
    // containing "it is".
    for (const std::string& path : {fifo, linkToFifo, dangling, folder}) {
        const auto failure = WriteFileWhole(path, "x");
        ASSERT_NE(failure, std::nullopt) << path;
        EXPECT_NE(failure->find("it is"), std::string::npos) << *failure;
    }
    struct stat info {};
    // lstat, not stat, so the check sees the fifo itself and confirms it is still a fifo.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The dangling link's target must not have been created, and the folder still holds only the
    // four entries made above.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(In("nothing"))));
    EXPECT_EQ(FilesIn(folder_.path().toStdString()).size(), 4);
}

TEST_F(WholeFileTest, AFailureSaysWhyInTheSystemsWords)
{
    const auto failure = WriteFileWhole(In("no-such-folder/file"), "x");
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(*failure, "No such file or directory");
}

// A full disk, for real: the new content does not fit, at the first write or only at the last
// page. The old file stays byte for byte, and no partial file is left beside it.
TEST(WholeFileOnAFullDisk, LeavesTheOldFileWholeAndSaysTheDiskIsFull)
{
    struct Case {
        long freePages;
        std::size_t newSize;
    };
    // With 0 free pages the first write fails. With 1 or 2 free pages the 6000 and 15000 byte
    // writes get partway before the disk runs out.
    for (const Case& c : {Case{0, 100}, Case{1, 6000}, Case{2, 15000}}) {
        testsupport::FullDisk disk;
        QZ5_MOUNT_OR_SKIP(disk, 16);
        const std::string path = disk.Folder() + "/file";
        const std::string old(3000, 'o');
        ASSERT_EQ(WriteFileWhole(path, old), std::nullopt);
        disk.Fill(c.freePages);

        const auto failure = WriteFileWhole(path, std::string(c.newSize, 'n'));

        EXPECT_EQ(failure, "No space left on device") << c.newSize;
        EXPECT_EQ(Content(path), old) << c.newSize;
        // Only the file and the disk's "filler" entry may remain, so no partial temporary file is
        // left.
        EXPECT_EQ(FilesIn(disk.Folder()), (QStringList{"file", "filler"})) << c.newSize;
    }
}

TEST_F(WholeFileTest, ReadingRefusesWhatIsTooLargeOrNoFileAndSaysWhatIsMissing)
{
    const std::string big = In("big");
    ASSERT_EQ(WriteFileWhole(big, std::string(101, 'b')), std::nullopt);
    const std::string fifo = In("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it must not wait for a writer

    // The limit is inclusive: 101 bytes are refused with a limit of 100 but read in full with a
    // limit of 101.
    const auto tooBig = ReadSmallFile(big, 100);
    const auto pipe = ReadSmallFile(fifo, 100);
    const auto missing = ReadSmallFile(In("missing"), 100);

    EXPECT_EQ(std::get<ReadFailure>(tooBig).reason, "it is larger than 100 bytes");
    EXPECT_EQ(std::get<ReadFailure>(pipe).reason, "it is not a regular file");
    // Only a path that does not exist sets missing, and a file that is too large does not.
    EXPECT_TRUE(std::get<ReadFailure>(missing).missing);
    EXPECT_FALSE(std::get<ReadFailure>(tooBig).missing);
    EXPECT_EQ(std::get<std::string>(ReadSmallFile(big, 101)), std::string(101, 'b'));
}

}  // namespace
}  // namespace qz5::common
