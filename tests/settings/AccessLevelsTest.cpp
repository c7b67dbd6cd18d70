#include "settings/AccessLevels.h"

#include "SettingsProfile.h"

#include <set>

namespace qz5::settings {
namespace {

using testing::InstallTestCodes;
using testing::kTestCodes;
using testing::QuickVerifier;
using testing::TestCodeOf;
using testing::WriteMachineFileByHand;

TEST(FlagsForLevel, FollowsTheLevelTable)
{
    struct Row {
        std::optional<int> level;
        AccessFlags flags;
    };
    const Row rows[] = {
        {1, {.fullAccess = true, .debugAccess = true, .casAccess = true, .clockAccess = true,
             .showPassword = true}},
        {2, {.debugAccess = true, .casAccess = true, .clockAccess = true}},
        {3, {.casAccess = true, .clockAccess = true}},
        {4, {.clockAccess = true}},
        {100, {.showPassword = true}},
        {std::nullopt, {}},
        {5, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FlagsForLevel(row.level), row.flags) << row.level.value_or(-1);
}

class AccessCodesTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestCodes(); }
};

TEST_F(AccessCodesTest, ATypedCodeSelectsItsLevel)
{
    const AccessCodes codes = AccessCodes::Load();
    for (const auto& [level, code] : kTestCodes)
        EXPECT_EQ(codes.LevelOfTypedCode(code), level) << code;
}

TEST_F(AccessCodesTest, ANearMissSelectsNoLevel)
{
    const AccessCodes codes = AccessCodes::Load();
    const std::string misses[] = {
        "dEBUGlEVEL",  // the level-2 code with every letter's case turned
        "debuglevel",
        "DebugLevel ",
        "DebugLeve",
        "",
        codes.VerifierOf(2),
    };
    for (const std::string& typed : misses)
        EXPECT_EQ(codes.LevelOfTypedCode(typed), std::nullopt) << typed;
}

TEST_F(AccessCodesTest, AStoredValueSelectsALevelOnlyWhenItIsThatLevelsVerifier)
{
    const AccessCodes codes = AccessCodes::Load();
    for (const int level : AccessCodes::kLevels) {
        EXPECT_EQ(codes.LevelOfStoredValue(codes.VerifierOf(level)), level);
        std::string changed = codes.VerifierOf(level);
        changed.back() = changed.back() == 'A' ? 'B' : 'A';
        EXPECT_EQ(codes.LevelOfStoredValue(changed), std::nullopt);
        EXPECT_EQ(codes.LevelOfStoredValue(TestCodeOf(level)), std::nullopt);
    }
    EXPECT_EQ(codes.LevelOfStoredValue(""), std::nullopt);
}

TEST_F(AccessCodesTest, ALevelMissingFromTheMachineFileKeepsItsBuiltInCode)
{
    const std::string levelOne = QuickVerifier("Only-One");
    // Written as an administrator would, without quotes: the verifier's commas must not split it.
    WriteMachineFileByHand("[access]\nlevel1=" + QByteArray::fromStdString(levelOne) + "\n");

    const AccessCodes codes = AccessCodes::Load();

    EXPECT_EQ(codes.VerifierOf(1), levelOne);
    EXPECT_EQ(codes.LevelOfTypedCode("Only-One"), 1);
    EXPECT_EQ(codes.LevelOfTypedCode(TestCodeOf(3)), std::nullopt);
    EXPECT_NE(codes.VerifierOf(3).find("$argon2id$"), std::string::npos);
}

TEST_F(AccessCodesTest, ADamagedMachineFileIsIgnoredWhole)
{
    WriteMachineFileByHand("[access]\nlevel1=\"" + QByteArray::fromStdString(QuickVerifier("Only-One"))
                           + "\"\nnot a setting\n");

    for (int load = 0; load < 2; ++load) {  // the second load reads the file from Qt's cache
        const AccessCodes codes = AccessCodes::Load();
        EXPECT_EQ(codes.LevelOfTypedCode("Only-One"), std::nullopt);
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(codes.VerifierOf(1).c_str(),
                                                 crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                 crypto_pwhash_MEMLIMIT_INTERACTIVE),
                  0);
    }
}

TEST(BuiltInAccessCodes, AreFiveDistinctInteractiveVerifiers)
{
    WriteMachineFileByHand("");
    const AccessCodes codes = AccessCodes::Load();
    std::set<std::string> distinct;
    for (const int level : AccessCodes::kLevels) {
        const std::string& verifier = codes.VerifierOf(level);
        EXPECT_EQ(verifier.rfind("$argon2id$", 0), 0u) << level;
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(verifier.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                 crypto_pwhash_MEMLIMIT_INTERACTIVE),
                  0)
            << level;
        distinct.insert(verifier);
    }
    EXPECT_EQ(distinct.size(), AccessCodes::kLevels.size());
    EXPECT_THROW((void)codes.VerifierOf(5), std::out_of_range);
}

}  // namespace
}  // namespace qz5::settings
