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
        testing::InstallTestCodes();
        codes_ = AccessCodes::Load();
    }

    void EnterStoredValue(std::optional<int> level)
    {
        window_.password->setText(level ? QString::fromStdString(codes_.VerifierOf(*level))
                                        : QStringLiteral("no such code"));
    }

    AccessCodes codes_;
    FakeMainWindow window_;
};

struct Shown {
    bool master, logs, debug, cas, quickCon, passwordField;
};

TEST_F(AccessLevelViewTest, EachLevelShowsItsTabsAndControls)
{
    const std::pair<std::optional<int>, Shown> rows[] = {
        {1, {true, true, true, true, true, true}},
        {2, {false, false, true, true, false, false}},
        {3, {false, false, false, true, false, false}},
        {4, {false, false, false, false, false, false}},
        {100, {false, false, false, false, false, true}},
        {std::nullopt, {false, false, false, false, false, false}},
    };
    for (const auto& [level, shown] : rows) {
        FakeMainWindow window;
        window.quickCon->setChecked(true);
        window.password->setText(level ? QString::fromStdString(codes_.VerifierOf(*level))
                                       : QStringLiteral("no such code"));

        const AccessFlags flags = ApplyAccessLevel(&window, codes_);

        SCOPED_TRACE(level.value_or(-1));
        EXPECT_EQ(flags, FlagsForLevel(level));
        EXPECT_EQ(window.TabShown("Tab_Master"), shown.master);
        EXPECT_EQ(window.TabShown("Tab_Logs"), shown.logs);
        EXPECT_EQ(window.TabShown("Tab_Debug"), shown.debug);
        EXPECT_EQ(window.TabShown("Tab_CAS"), shown.cas);
        EXPECT_TRUE(window.TabShown("Tab_ID"));
        EXPECT_TRUE(window.TabShown("Tab_General"));
        EXPECT_EQ(!window.quickCon->isHidden(), shown.quickCon);
        EXPECT_FALSE(window.quickCon->isChecked());
        EXPECT_EQ(!window.pwd->isHidden(), shown.passwordField);
        EXPECT_EQ(!window.password->isHidden(), shown.passwordField);
        EXPECT_TRUE(window.program->isVisible());
    }
}

TEST_F(AccessLevelViewTest, AWrongCodeAfterLevelOneHidesTheTabsButNotThePasswordField)
{
    EnterStoredValue(1);
    ApplyAccessLevel(&window_, codes_);
    window_.quickCon->setChecked(true);

    EnterStoredValue(std::nullopt);
    const AccessFlags flags = ApplyAccessLevel(&window_, codes_);

    EXPECT_EQ(flags, AccessFlags{});
    for (const char* page : {"Tab_Master", "Tab_Logs", "Tab_Debug", "Tab_CAS"})
        EXPECT_FALSE(window_.TabShown(page)) << page;
    EXPECT_TRUE(window_.TabShown("Tab_ID"));
    EXPECT_TRUE(window_.quickCon->isHidden());
    EXPECT_FALSE(window_.quickCon->isChecked());
    EXPECT_FALSE(window_.pwd->isHidden());
    EXPECT_FALSE(window_.password->isHidden());
}

TEST_F(AccessLevelViewTest, TheTypedCodeItselfIsNoStoredValue)
{
    window_.password->setText(QString::fromLatin1(testing::TestCodeOf(1)));
    EXPECT_EQ(ApplyAccessLevel(&window_, codes_), AccessFlags{});
    EXPECT_FALSE(window_.TabShown("Tab_Master"));
}

}  // namespace
}  // namespace qz5::settings
