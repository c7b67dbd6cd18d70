/*
 * Tests how access levels are worked out. FlagsForLevel turns a level, or no level, into
 * AccessFlags. AccessCodes::Load reads one Argon2 verifier per level from the machine-wide INI
 * file, and any level the file leaves out keeps its built-in verifier. Most tests first let
 * InstallTestCodes write quickly hashed test codes, then check that typed codes and stored values
 * select a level only on an exact match. A file that cannot be read shuts every level and explains
 * why through LoadProblem, while one unusable value shuts only its own level.
 */
#include "settings/AccessLevels.h"

#include "SettingsProfile.h"

#include <algorithm>
#include <set>

namespace qz5::settings {
namespace {

using testing::InstallTestCodes;
using testing::kTestCodes;
using testing::QuickVerifier;
using testing::TestCodeOf;
using testing::WriteMachineFileByHand;

// Each step from level 1 to level 4 drops one flag. Level 100 grants only showPassword, and both
// no level and an unlisted level such as 5 grant nothing.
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
    // A case-flipped code, a trailing space, a truncated code, an empty string and the stored
    // verifier itself all select nothing. Typed text is checked against the verifier, so typing
    // the verifier is no way in.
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
        // Sets the last character to a letter it cannot already be, so the verifier is always
        // changed by exactly one character.
        changed.back() = changed.back() == 'A' ? 'B' : 'A';
        EXPECT_EQ(codes.LevelOfStoredValue(changed), std::nullopt);
        // A plain code stored as the value selects nothing, because stored values are compared
        // with the verifier and not checked as passwords.
        EXPECT_EQ(codes.LevelOfStoredValue(TestCodeOf(level)), std::nullopt);
    }
    EXPECT_EQ(codes.LevelOfStoredValue(""), std::nullopt);
}

TEST_F(AccessCodesTest, ALevelMissingFromTheMachineFileKeepsItsBuiltInCode)
{
    // Only level1 is in the file, so the test code for level 3 no longer matches, yet level 3
    // still has an argon2id verifier of its own.
    const std::string levelOne = QuickVerifier("Only-One");
    // Written as an administrator would, without quotes: the verifier's commas must not split it.
    WriteMachineFileByHand("[access]\nlevel1=" + QByteArray::fromStdString(levelOne) + "\n");

    const AccessCodes codes = AccessCodes::Load();

    EXPECT_EQ(codes.VerifierOf(1), levelOne);
    EXPECT_EQ(codes.LevelOfTypedCode("Only-One"), 1);
    EXPECT_EQ(codes.LevelOfTypedCode(TestCodeOf(3)), std::nullopt);
    EXPECT_NE(codes.VerifierOf(3).find("$argon2id$"), std::string::npos);
}

// True when no level in kLevels has a verifier left, so no code at all can be accepted.
bool EveryLevelShut(const AccessCodes& codes)
{
    return std::ranges::all_of(AccessCodes::kLevels, [&](int level) { return codes.VerifierOf(level).empty(); });
}

// Asks QSettings for the same system-scope path that WriteMachineFileByHand writes, so the tests
// can look for it in LoadProblem.
std::string MachineFile()
{
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Tavrin"), QStringLiteral("QZ5Config"))
        .fileName()
        .toStdString();
}

// A file that is there but cannot be read may have replaced any code: none is accepted then,
// neither its own nor a built-in one, and the message names the file and what is wrong.
TEST_F(AccessCodesTest, AMachineFileThatCannotBeReadShutsEveryLevelAndSaysWhy)
{
    // A valid, quoted level1 line, so each case below is rejected only for its other content.
    const QByteArray levelOne = "level1=\"" + QByteArray::fromStdString(QuickVerifier("Only-One")) + "\"\n";
    const std::pair<QByteArray, std::string> cases[] = {
        {"[access]\n" + levelOne + "not a setting\n", " is damaged at line 3: "},
        {"[access\n" + levelOne, " is damaged at line 1: "},
        {"[access]\n" + levelOne + "; " + QByteArray(2 << 20, 'x') + "\n", " cannot be read: it is larger than"},
    };
    for (const auto& [content, problem] : cases) {
        WriteMachineFileByHand(content);

        const AccessCodes codes = AccessCodes::Load();

        EXPECT_TRUE(EveryLevelShut(codes)) << problem;
        EXPECT_EQ(codes.LevelOfTypedCode("Only-One"), std::nullopt);
        EXPECT_EQ(codes.LevelOfStoredValue(""), std::nullopt);
        // The message must give the file path directly followed by the specific problem.
        EXPECT_NE(codes.LoadProblem().find("The access file " + MachineFile() + problem), std::string::npos)
            << codes.LoadProblem();
    }
}

TEST_F(AccessCodesTest, CommentsAndAByteOrderMarkAreAllowedInTheMachineFile)
{
    // A UTF-8 byte order mark, a # comment before the section and a ; comment inside it must all
    // be skipped without any LoadProblem.
    WriteMachineFileByHand("\xEF\xBB\xBF# Codes of this site\n[access]\n; level one, changed in May\nlevel1=" +
                           QByteArray::fromStdString(QuickVerifier("Site-One")) + "\n");

    const AccessCodes codes = AccessCodes::Load();

    EXPECT_EQ(codes.LoadProblem(), "");
    EXPECT_EQ(codes.LevelOfTypedCode("Site-One"), 1);
}

// A level's value that is no verifier, or one whose check would take minutes, shuts that level
// (its built-in code does not come back) and is named with its line.
TEST_F(AccessCodesTest, ALevelWhoseValueIsNoUsableVerifierIsShutAndNamed)
{
    // A working level2 shows that a bad level1 shuts only level 1. Level 2 still accepts its code,
    // and level 3 keeps its built-in verifier.
    const std::string levelTwo = QuickVerifier(TestCodeOf(2));
    // A fixed tail appended to the parameter headers below, so that only the parameters differ
    // between cases.
    const std::string salted = "$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA";
    // The first three values are not verifiers at all. The next two set a huge time or memory
    // cost. The last is well formed, but the expected message says libsodium cannot check it.
    const std::pair<std::string, std::string> cases[] = {
        {"", "level1 is no Argon2 password verifier"},
        {"\"\"", "level1 is no Argon2 password verifier"},
        {"@ByteArray(abc)", "level1 is no Argon2 password verifier"},
        {"$argon2id$v=19$m=65536,t=4294967295,p=1" + salted, "level1 asks for more work"},
        {"$argon2id$v=19$m=1048576,t=1,p=1" + salted, "level1 asks for more work"},
        {"$argon2id$v=19$m=65536,t=2,p=4" + salted, "level1 is a verifier that libsodium cannot check"},
    };
    for (const auto& [value, problem] : cases) {
        WriteMachineFileByHand("[access]\nlevel1=" + QByteArray::fromStdString(value) + "\nlevel2=\"" +
                               QByteArray::fromStdString(levelTwo) + "\"\n");

        const AccessCodes codes = AccessCodes::Load();

        // An empty verifier means level 1 is shut, and its built-in code is not brought back.
        EXPECT_EQ(codes.VerifierOf(1), "") << value;
        EXPECT_EQ(codes.LevelOfTypedCode(TestCodeOf(2)), 2) << value;
        EXPECT_NE(codes.VerifierOf(3), "") << value;
        EXPECT_NE(codes.LoadProblem().find("Line 2: " + problem), std::string::npos) << codes.LoadProblem();
        EXPECT_NE(codes.LoadProblem().find(MachineFile()), std::string::npos) << codes.LoadProblem();
    }
}

TEST(BuiltInAccessCodes, AreFiveDistinctInteractiveVerifiers)
{
    // This plain TEST has no fixture to install test codes, so an empty machine file leaves every
    // level on its built-in verifier.
    WriteMachineFileByHand("");
    const AccessCodes codes = AccessCodes::Load();
    std::set<std::string> distinct;
    for (const int level : AccessCodes::kLevels) {
        const std::string& verifier = codes.VerifierOf(level);
        EXPECT_EQ(verifier.rfind("$argon2id$", 0), 0u) << level;
        // crypto_pwhash_str_needs_rehash returns 0 only when the verifier's parameters equal the
        // given limits, so each built-in verifier uses exactly the interactive limits.
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(verifier.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                 crypto_pwhash_MEMLIMIT_INTERACTIVE),
                  0)
            << level;
        distinct.insert(verifier);
    }
    // No two levels share a verifier.
    EXPECT_EQ(distinct.size(), AccessCodes::kLevels.size());
    // A level outside kLevels, such as 5, throws instead of returning an empty verifier.
    EXPECT_THROW((void)codes.VerifierOf(5), std::out_of_range);
}

}  // namespace
}  // namespace qz5::settings
