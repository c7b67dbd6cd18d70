/*
 * Checks ApplyAccessLevel against stored test codes. The password box holds a verifier taken from
 * AccessCodes for a level, or text matching no code. The call must return FlagsForLevel of that
 * level and show or hide the QuickCon box and the password widgets to match. QuickCon ends
 * unchecked in every case tried. SetUp installs the test codes before loading them, so codes_
 * holds verifiers for the levels used.
 */
#include "settings/AccessLevelView.h"

#include "FakeMainWindow.h"
#include "SettingsProfile.h"

namespace qz5::settings {
namespace {

using testing::FakeMainWindow;

class AccessLevelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The codes must be installed before Load reads them.
        testing::InstallTestCodes();
        codes_ = AccessCodes::Load();
    }

    void EnterStoredValue(std::optional<int> level)
    {
        // A level gives its stored verifier; nullopt gives text that matches no code.
        window_.password->setText(level ? QString::fromStdString(codes_.VerifierOf(*level))
                                        : QStringLiteral("no such code"));
    }

    AccessCodes codes_;
    FakeMainWindow window_;
};

struct Shown {
    bool quickCon, passwordField;
};

TEST_F(AccessLevelViewTest, EachLevelShowsItsControls)
{
    // Only level 1 shows both controls. Level 100 shows just the password field, and levels 2 to 4
    // and no match hide both.
    const std::pair<std::optional<int>, Shown> rows[] = {
        {1, {true, true}},   {2, {false, false}},   {3, {false, false}},
        {4, {false, false}}, {100, {false, true}}, {std::nullopt, {false, false}},
    };
    for (const auto& [level, shown] : rows) {
        // A fresh window for each row keeps one row's shown or checked state from carrying into
        // the next.
        FakeMainWindow window;
        window.quickCon->setChecked(true);
        window.password->setText(level ? QString::fromStdString(codes_.VerifierOf(*level))
                                       : QStringLiteral("no such code"));

        const AccessFlags flags = ApplyAccessLevel(window.Controls(), codes_);

        SCOPED_TRACE(level.value_or(-1));
        EXPECT_EQ(flags, FlagsForLevel(level));
        EXPECT_EQ(!window.quickCon->isHidden(), shown.quickCon);
        EXPECT_FALSE(window.quickCon->isChecked());
        EXPECT_EQ(!window.pwd->isHidden(), shown.passwordField);
        EXPECT_EQ(!window.password->isHidden(), shown.passwordField);
        EXPECT_TRUE(window.program->isVisible());
    }
}

TEST_F(AccessLevelViewTest, AWrongCodeAfterLevelOneHidesQuickConButNotThePasswordField)
{
    EnterStoredValue(1);
    ApplyAccessLevel(window_.Controls(), codes_);
    window_.quickCon->setChecked(true);

    EnterStoredValue(std::nullopt);
    const AccessFlags flags = ApplyAccessLevel(window_.Controls(), codes_);

    EXPECT_EQ(flags, AccessFlags{});
    EXPECT_TRUE(window_.quickCon->isHidden());
    EXPECT_FALSE(window_.quickCon->isChecked());
    EXPECT_FALSE(window_.pwd->isHidden());
    EXPECT_FALSE(window_.password->isHidden());
}

TEST_F(AccessLevelViewTest, TheTypedCodeItselfIsNoStoredValue)
{
    // The plain level-1 code, not its stored verifier, grants nothing: only stored values are
    // matched.
    window_.password->setText(QString::fromLatin1(testing::TestCodeOf(1)));
    EXPECT_EQ(ApplyAccessLevel(window_.Controls(), codes_), AccessFlags{});
}

}  // namespace
}  // namespace qz5::settings
