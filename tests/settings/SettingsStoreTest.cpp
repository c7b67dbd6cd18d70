/*
 * Tests the user settings store, with each test given an empty temporary config folder.
 * SettingsStore reads and writes named integers and strings in an INI file. PersistComboIndex,
 * PersistEditText, SaveFilePath and RestoreFilePath carry control values and a file path through
 * it, using each control's object name as the setting name. The tests check that names match in
 * any case, that integers are parsed strictly, and that error messages name the setting. A file
 * that is damaged, unreadable, too large, not a regular file, or on a full disk must be reported
 * and left byte for byte as it was.
 */
#include "settings/SettingsStore.h"

#include "FullDisk.h"
#include "SettingsProfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <climits>
#include <sys/stat.h>

namespace qz5::settings {
namespace {

using testing::UserProfileTest;
using testing::WriteByHand;

// Sixteen ports, so indexes up to 15 can be set. The object names Port and Baud are the setting
// names.
class SettingsStoreTest : public UserProfileTest {
protected:
    SettingsStoreTest()
    {
        for (int i = 1; i <= 16; ++i)
            port_.addItem(QStringLiteral("COM%1").arg(i));
        port_.setObjectName(QStringLiteral("Port"));
        baud_.setObjectName(QStringLiteral("Baud"));
    }

    QComboBox port_;
    QLineEdit baud_;
};

TEST_F(SettingsStoreTest, FirstRunGivesTheDefaults)
{
    // The controls start at non-default values, so the test shows that loading sets them back to
    // index 0 and empty text when nothing is stored.
    port_.setCurrentIndex(5);
    baud_.setText(QStringLiteral("layout text"));

    PersistComboIndex(&port_, Persist::Load, 0);
    PersistEditText(&baud_, Persist::Load);

    EXPECT_EQ(port_.currentIndex(), 0);
    EXPECT_EQ(baud_.text(), QString());
    EXPECT_EQ(RestoreFilePath(), QString());
    SettingsStore store;
    EXPECT_EQ(store.LoadProblem(), QString());
    // A missing name reads as nullopt rather than throwing.
    EXPECT_EQ(store.ReadInt(QStringLiteral("Port")), std::nullopt);
    EXPECT_TRUE(store.PortEntries().empty());
}

TEST_F(SettingsStoreTest, ValuesComeBackUnderANameOfAnyCase)
{
    port_.setCurrentIndex(6);
    PersistComboIndex(&port_, Persist::Save, 0);
    QLineEdit passwordWriter;
    passwordWriter.setObjectName(QStringLiteral("Password"));
    // Text shaped like a verifier with a comma checks that the string comes back as one piece and
    // is not split like a list.
    passwordWriter.setText(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$a, b"));
    PersistEditText(&passwordWriter, Persist::Save);

    QComboBox portReader;
    // Seven items, so the saved index 6 is valid for this reader.
    portReader.addItems({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7"});
    portReader.setObjectName(QStringLiteral("Port"));
    PersistComboIndex(&portReader, Persist::Load, 0);
    QLineEdit passwordReader;
    passwordReader.setObjectName(QStringLiteral("password"));
    PersistEditText(&passwordReader, Persist::Load);

    EXPECT_EQ(portReader.currentIndex(), 6);
    EXPECT_EQ(passwordReader.text(), passwordWriter.text());
    const QByteArray file = UserFileContent();
    // Keys are written in lower case at the start of a line, whatever the case of the control's
    // name.
    EXPECT_TRUE(file.contains("\nport=6")) << file.constData();
    EXPECT_TRUE(file.contains("\npassword=")) << file.constData();
}

TEST_F(SettingsStoreTest, HandWrittenNamesOfAnotherCaseAreFoundAndReplaced)
{
    WriteUserFile("[General]\nPORT=3\nBAUD=19200\n[ports]\nCOM3=/dev/ttyUSB1\n");
    SettingsStore store;
    EXPECT_EQ(store.ReadInt(QStringLiteral("Port")), 3);
    EXPECT_EQ(store.ReadString(QStringLiteral("baud")), QStringLiteral("19200"));
    EXPECT_EQ(store.PortEntries(), (std::map<std::string, std::string>{{"COM3", "/dev/ttyUSB1"}}));

    // The write replaces the PORT line with port=4, while BAUD, which is not written, keeps the
    // case the hand edit gave it.
    store.WriteInt(QStringLiteral("Port"), 4);

    const QByteArray file = UserFileContent();
    EXPECT_FALSE(file.contains("PORT=")) << file.constData();
    EXPECT_TRUE(file.contains("port=4")) << file.constData();
    EXPECT_TRUE(file.contains("BAUD=19200")) << file.constData();
    EXPECT_EQ(SettingsStore().ReadInt(QStringLiteral("port")), 4);
}

TEST_F(SettingsStoreTest, IntegersAreWholeNumbersInText)
{
    // Accepted forms are a leading plus sign, a quoted value with spaces, and both 32-bit limits.
    const std::pair<QByteArray, int> cases[] = {
        {"port=+5", 5},
        {"port=\" -12 \"", -12},
        {"port=2147483647", INT_MAX},
        {"port=-2147483648", INT_MIN},
    };
    for (const auto& [content, expected] : cases) {
        WriteUserFile("[General]\n" + content + "\n");
        EXPECT_EQ(SettingsStore().ReadInt(QStringLiteral("Port")), expected) << content.constData();
    }
}

TEST_F(SettingsStoreTest, AValueOfTheWrongTypeIsAnErrorNamingIt)
{
    struct Case {
        QByteArray content;
        const char* name;
        bool integer;
    };
    // Rejected integers are text, an empty value, INT_MAX + 1, a decimal and a hex number.
    // Rejected strings are an unquoted comma list and a @ByteArray value.
    const Case cases[] = {
        {"port=abc", "Port", true},
        {"port=", "Port", true},
        {"port=2147483648", "Port", true},
        {"port=1.5", "Port", true},
        {"port=0x10", "Port", true},
        {"baud=9600, 19200", "Baud", false},
        {"password=@ByteArray(abc)", "Password", false},
    };
    for (const Case& c : cases) {
        WriteUserFile("[General]\n" + c.content + "\n");
        const SettingsStore store;
        const QString name = QString::fromLatin1(c.name);
        try {
            // Calls the reader that matches the case's type. Getting past it means no exception
            // was thrown.
            c.integer ? (void)store.ReadInt(name) : (void)store.ReadString(name);
            ADD_FAILURE() << "no error for " << c.content.constData();
        } catch (const SettingsError& error) {
            EXPECT_EQ(error.what(), "Invalid data type for '" + std::string(c.name) + "'");
        }
    }
}

TEST_F(SettingsStoreTest, TheControlNamesTheValueInTheError)
{
    WriteUserFile("[General]\nport=abc\n");
    try {
        PersistComboIndex(&port_, Persist::Load, 0);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "Invalid data type for 'Port'");
    }
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenFailsTheWrite)
{
    // The config folder would have to be created under a regular file, so the write fails and the
    // message carries the system's reason.
    MakeStoreUnwritable();
    baud_.setText(QStringLiteral("9600"));
    try {
        PersistEditText(&baud_, Persist::Save);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'Baud': Not a directory");
    }
    // SaveFilePath reports failure by returning false instead of throwing.
    EXPECT_FALSE(SaveFilePath(QStringLiteral("/tmp/unit.m00")));
    EXPECT_EQ(SettingsStore().ReadString(QStringLiteral("Baud")), std::nullopt);
}

TEST_F(SettingsStoreTest, ADamagedFileIsReportedAndNeverWrittenOver)
{
    const QByteArray garbage("port=3\nthis line is no setting\n\x01\x02\xff\n[ports\n");
    WriteUserFile(garbage);

    for (int open = 0; open < 2; ++open) {  // the second store reads the file from Qt's cache
        const SettingsStore store;
        EXPECT_TRUE(store.LoadProblem().contains(UserFile() + " is damaged at line 2:")) << store.LoadProblem().toStdString();
        EXPECT_EQ(store.ReadInt(QStringLiteral("Port")), std::nullopt);
    }
    // Loading from a damaged file gives the default 1 and does not throw, but saving throws.
    // RestoreFilePath gives nullopt here, where an empty file gives an empty string.
    PersistComboIndex(&port_, Persist::Load, 1);
    EXPECT_EQ(port_.currentIndex(), 1);
    EXPECT_THROW(PersistComboIndex(&port_, Persist::Save, 0), SettingsError);
    EXPECT_FALSE(SaveFilePath(QStringLiteral("/tmp/unit.m00")));
    EXPECT_EQ(RestoreFilePath(), std::nullopt);

    // Nothing touched the damaged file.
    EXPECT_EQ(UserFileContent(), garbage);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsReportedAndLeftAlone)
{
    // A folder where the file should be makes the file unreadable without any special permissions.
    ASSERT_TRUE(QDir().mkpath(UserFile()));  // a folder where the file should be

    const SettingsStore store;
    EXPECT_TRUE(store.LoadProblem().contains(UserFile()));
    try {
        PersistEditText(&baud_, Persist::Save);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'Baud': the file could not be read, so it is left as it is");
    }
    // The folder is still there and was not replaced by a file.
    EXPECT_TRUE(QFileInfo(UserFile()).isDir());
}

TEST_F(SettingsStoreTest, AFilePathOfUpTo259CharactersIsKeptWhole)
{
    // The 15-character prefix plus 244 x's makes 259, the longest path accepted. The comma checks
    // that the path is not split like a list.
    const QString longest = QStringLiteral("/firmware, new/") + QString(244, QLatin1Char('x'));
    ASSERT_EQ(longest.size(), 259);

    EXPECT_TRUE(SaveFilePath(longest));
    EXPECT_FALSE(SaveFilePath(longest + QLatin1Char('y')));

    EXPECT_EQ(RestoreFilePath(), longest);
}

TEST_F(SettingsStoreTest, AStoredFilePathThatIsTooLongReadsAsEmpty)
{
    // A stored path of 260 characters reads back as an empty string, not as nullopt and not as an
    // error.
    WriteUserFile("[General]\nspath=" + QByteArray(260, 'p') + "\n");
    EXPECT_EQ(RestoreFilePath(), QString());
}

// Everything of a hand-edited file that a change must keep.
const QByteArray kHandEdited = "\xEF\xBB\xBF# Edited by hand, as the README says\n"
                               "[General]\nport=2\npassword=\"$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA\"\n"
                               "; the adapter on the bench\n[ports]\nCOM3=/dev/ttyUSB1\n";

TEST_F(SettingsStoreTest, CommentsAndAByteOrderMarkAreReadAndKept)
{
    WriteUserFile(kHandEdited);

    const SettingsStore store;
    EXPECT_EQ(store.LoadProblem(), QString());
    EXPECT_EQ(store.ReadInt(QStringLiteral("Port")), 2);
    EXPECT_EQ(store.PortEntries(), (std::map<std::string, std::string>{{"COM3", "/dev/ttyUSB1"}}));

    port_.setCurrentIndex(5);
    // Saving port 5 changes only the port line. The BOM, both comments, the password and [ports]
    // all stay.
    PersistComboIndex(&port_, Persist::Save, 0);

    QByteArray expected = kHandEdited;
    expected.replace("port=2", "port=5");
    EXPECT_EQ(UserFileContent(), expected);
}

// The disk is full for real; with one free page the write fails only at its last page.
TEST_F(SettingsStoreTest, OnAFullDiskAChangeFailsSayingWhyAndTheFileStaysWhole)
{
    for (const long freePages : {0L, 1L}) {
        testsupport::FullDisk disk;
        QZ5_MOUNT_OR_SKIP(disk, 16);
        UseConfigHome(QString::fromStdString(disk.Folder()));
        // A 5000-byte comment pads the file, and all of it must survive the failed write.
        const QByteArray before = kHandEdited + "; " + QByteArray(5000, 'x') + "\n";
        WriteByHand(QString::fromStdString(disk.Folder()) + "/Tavrin/QZ5Config.ini", before);
        disk.Fill(freePages);

        port_.setCurrentIndex(5);
        try {
            PersistComboIndex(&port_, Persist::Save, 0);
            ADD_FAILURE() << "no error with " << freePages << " free pages";
        } catch (const SettingsError& error) {
            EXPECT_STREQ(error.what(), "Failed to set data for 'Port': No space left on device");
        }

        QFile file(QString::fromStdString(disk.Folder()) + "/Tavrin/QZ5Config.ini");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is unchanged and still parses with its one port entry.
        EXPECT_EQ(file.readAll(), before) << freePages << " free pages";
        EXPECT_EQ(SettingsStore().PortEntries().size(), 1u);
    }
}

// A pipe stands for any file that is no regular file (a device node, say): never a system file
// here, which a store that followed the link would replace.
TEST_F(SettingsStoreTest, ALinkToSomethingElseThanARegularFileIsNeitherReadNorReplaced)
{
    const QString pipe = folder_.path() + QStringLiteral("/pipe");
    // A FIFO stands in for the target. The user file becomes a symlink to it, so the store sees a
    // path that is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserFile()).absolutePath()));
    ASSERT_TRUE(QFile::link(pipe, UserFile()));

    EXPECT_TRUE(SettingsStore().LoadProblem().contains(QStringLiteral("it is not a regular file")));
    EXPECT_THROW(PersistComboIndex(&port_, Persist::Save, 0), SettingsError);

    // The link still points to the pipe, and lstat on the pipe shows it is still a FIFO and was
    // not replaced by a file.
    EXPECT_EQ(QFileInfo(UserFile()).symLinkTarget(), pipe);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(SettingsStoreTest, ALinkToARegularFileWritesThatFile)
{
    const QString real = folder_.path() + QStringLiteral("/dotfiles/QZ5Config.ini");
    WriteByHand(real, "[General]\nbaud=19200\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserFile()).absolutePath()));
    ASSERT_TRUE(QFile::link(real, UserFile()));

    PersistComboIndex(&port_, Persist::Save, 0);

    EXPECT_TRUE(QFileInfo(UserFile()).isSymLink());
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The write went through the link into its target and added port=0 after the existing baud.
    // The link itself stays a symlink.
    EXPECT_EQ(file.readAll(), "[General]\nbaud=19200\nport=0\n");
}

TEST_F(SettingsStoreTest, AFileTooLargeForSettingsIsReportedAndLeftAlone)
{
    // kMaxBytes of padding plus the header and the port line make the file just larger than the
    // limit. Loading reports it, reading gives nullopt, saving throws, and the size does not
    // change.
    const QByteArray huge = "[General]\nport=3\n; " + QByteArray(IniSettingsFile::kMaxBytes, 'x') + "\n";
    WriteUserFile(huge);

    const SettingsStore store;

    EXPECT_TRUE(store.LoadProblem().startsWith(QStringLiteral("The settings file %1 cannot be read: it is larger than").arg(UserFile())))
        << store.LoadProblem().toStdString();
    EXPECT_EQ(store.ReadInt(QStringLiteral("Port")), std::nullopt);
    EXPECT_THROW(PersistComboIndex(&port_, Persist::Save, 0), SettingsError);
    EXPECT_EQ(UserFileContent().size(), huge.size());
}

}  // namespace
}  // namespace qz5::settings
