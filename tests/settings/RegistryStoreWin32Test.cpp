// The user's settings on Windows: the registry key HKEY_CURRENT_USER\Software\Tavrin\QZ5Config.

#include "settings/SettingsStore.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace qz5::settings {
namespace {

// The test value is removed both before and after each test, so no run sees what an earlier one
// left behind.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override { Key().remove(QStringLiteral("testvalue")); }
    void TearDown() override { Key().remove(QStringLiteral("testvalue")); }

    // Opens the registry key directly rather than through SettingsStore, so the tests can see the
    // stored value's type.
    static QSettings Key()
    {
        return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavrin\\QZ5Config"), QSettings::NativeFormat);
    }
};

TEST_F(RegistryStore, KeepsIntegersAsDwordsAndStringsAsStrings)
{
    SettingsStore().WriteInt(QStringLiteral("TestValue"), 7);
    // The name is written and read in different cases but finds the same value. An integer comes
    // back as Int, and text as QString.
    EXPECT_EQ(Key().value(QStringLiteral("testvalue")).typeId(), QMetaType::Int);
    EXPECT_EQ(SettingsStore().ReadInt(QStringLiteral("TESTVALUE")), 7);

    SettingsStore().WriteString(QStringLiteral("testValue"), QStringLiteral("C:\\units\\a.m00"));
    EXPECT_EQ(Key().value(QStringLiteral("testvalue")).typeId(), QMetaType::QString);
    EXPECT_EQ(SettingsStore().ReadString(QStringLiteral("TestValue")), QStringLiteral("C:\\units\\a.m00"));
    // Reading a string value as an integer throws instead of converting the text.
    EXPECT_THROW(SettingsStore().ReadInt(QStringLiteral("TestValue")), SettingsError);
}

}  // namespace
}  // namespace qz5::settings
