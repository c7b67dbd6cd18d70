/*
 * Checks that WriteBackup, given a save time and a unit report, produces a file that ReadBackup
 * turns back into the same report and time, and that ReadBackup refuses foreign, empty, altered,
 * shortened or checksum-less files. ReadBackup returns a variant: the Backup alternative on
 * success, a QString alternative with the reason on refusal. The tests branch on which alternative
 * it holds.
 */
#include "config/widgets/ConfigurationBackup.h"

#include <gtest/gtest.h>

namespace qz5::config {
namespace {

// The first answer mixes \r\n, a lone \n and \n\r, and holds a byte above 127. A round trip that
// normalised line endings or re-encoded text would fail the equality check on the report.
const UnitReport kReport{"--------\r\nMaximum Speed:  45.0\r\nCustom Protocol: D\xe9S\n\r--------\r\n",
                         "App ID: QZ5 Traffic 2.14\r\nProduct Code: QZ5-KA-100\r\nSerial Number: 1234\r\n"
                         "Copyright (c) 2006 Tavrin\r\n"};

QByteArray SavedFile()
{
    // The time has milliseconds, so both the Saved line and the savedAt comparison must keep them
    // exactly.
    return WriteBackup({QDateTime(QDate(2026, 12, 13), QTime(3, 40, 12, 345)), kReport});
}

TEST(ConfigurationBackup, KeepsBothAnswersByteForByteWithTheDateAndIdentity)
{
    const QByteArray file = SavedFile();
    EXPECT_TRUE(file.startsWith("QZ5 Config configuration backup\nSaved: 2026-12-13T03:40:12.345"));
    // The header shows Serial Number before Product Code with plain \n, while the report holds
    // them the other way round with \r\n. The header lines are therefore written separately from
    // the stored report.
    EXPECT_TRUE(file.contains("\nSerial Number: 1234\nProduct Code: QZ5-KA-100\n"));

    const auto read = ReadBackup(file);
    ASSERT_TRUE(std::holds_alternative<Backup>(read)) << std::get<QString>(read).toStdString();
    const Backup& backup = std::get<Backup>(read);
    EXPECT_EQ(backup.report, kReport);
    EXPECT_EQ(backup.savedAt, QDateTime(QDate(2026, 12, 13), QTime(3, 40, 12, 345)));
    EXPECT_EQ(ProductCodeOf(backup.report), "QZ5-KA-100");
}

TEST(ConfigurationBackup, RefusesFilesOfOtherProgramsAndDamagedFiles)
{
    QByteArray changedByte = SavedFile();
    // indexOf("45.0") + 1 is the '5', so "45.0" becomes "46.0": the same length, one byte
    // different.
    changedByte[changedByte.indexOf("45.0") + 1] = '6';
    QByteArray lengthChanged = SavedFile();
    // This adds one byte, so the length changes as well as the content.
    lengthChanged.replace("Maximum Speed:  45.0", "Maximum Speed:  45.00");

    const struct {
        const char* what;
        QByteArray file;
        const char* reason;
    } cases[] = {
        {"another program's file", "[ports]\nCOM1=/dev/ttyS0\n", "not a configuration backup"},
        {"an empty file", "", "not a configuration backup"},
        {"one byte changed", changedByte, "damaged"},
        {"a byte added", lengthChanged, "damaged"},
        {"cut short", SavedFile().left(SavedFile().size() / 2), "damaged"},
        {"without its check sum", SavedFile().left(SavedFile().indexOf("SHA-256: ")), "damaged"},
    };
    // Every case must come back as a QString containing its reason; `what` labels the failing
    // case.
    for (const auto& c : cases) {
        const auto read = ReadBackup(c.file);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.what;
        EXPECT_TRUE(std::get<QString>(read).contains(QLatin1String(c.reason))) << c.what;
    }
}

}  // namespace
}  // namespace qz5::config
