#pragma once

// Settings folders for the tests: a fresh user folder per test, and a machine-wide file whose
// access codes are hashed with the smallest limits so that checking them is quick.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <sodium.h>
#include <string>

namespace qz5::settings::testing {

struct TestCode {
    int level;
    const char* code;
};

// Codes of the tests only; the program's own codes are never written down here.
inline constexpr std::array<TestCode, 5> kTestCodes{{
    {1, "Full-Access"},
    {2, "DebugLevel"},
    {3, "CasLevel"},
    {4, "Clk"},
    {100, "ShowPassword"},
}};

inline const char* TestCodeOf(int level)
{
    for (const TestCode& entry : kTestCodes) {
        if (entry.level == level)
            return entry.code;
    }
    return nullptr;
}

inline std::string QuickVerifier(const std::string& code)
{
    EXPECT_GE(sodium_init(), 0);
    char verifier[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str(verifier, code.data(), code.size(), crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    return verifier;
}

// Writes a file as an administrator would, each with a modification time of its own (a reader
// that judged a file by its size and time would not take it for the one before).
inline void WriteByHand(const QString& path, const QByteArray& content)
{
    static int filesWritten = 0;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(++filesWritten),
                                 QFileDevice::FileModificationTime));
}

inline void WriteMachineFileByHand(const QByteArray& content)
{
    QSettings machine(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Tavrin"),
                      QStringLiteral("QZ5Config"));
    WriteByHand(machine.fileName(), content);
}

inline void InstallTestCodes()
{
    QByteArray content = "[access]\n";
    for (const TestCode& entry : kTestCodes)
        content += "level" + QByteArray::number(entry.level) + "=\"" + QByteArray::fromStdString(QuickVerifier(entry.code)) + "\"\n";
    WriteMachineFileByHand(content);
}

// Gives each test an empty user settings folder of its own.
class UserProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previous_ = qgetenv("XDG_CONFIG_HOME");
        UseConfigHome(folder_.path());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

    void UseConfigHome(const QString& path) { qputenv("XDG_CONFIG_HOME", path.toLocal8Bit()); }

    // A config folder that cannot be created: its parent is a regular file.
    void MakeStoreUnwritable()
    {
        const QString blocker = folder_.path() + QStringLiteral("/not-a-folder");
        WriteByHand(blocker, "x");
        UseConfigHome(blocker + QStringLiteral("/config"));
    }

    QString UserFile() const { return folder_.path() + QStringLiteral("/Tavrin/QZ5Config.ini"); }
    void WriteUserFile(const QByteArray& content) { WriteByHand(UserFile(), content); }
    QByteArray UserFileContent() const
    {
        QFile file(UserFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
    QByteArray previous_;
};

}  // namespace qz5::settings::testing
