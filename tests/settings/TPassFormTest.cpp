/*
 * Drives the password window against a fake main window and checks what a submitted code leaves
 * behind: the verifier in the main window's password field and in the settings store, the tabs its
 * level shows, and the form's own state. SetUp installs the test codes before the form is built.
 * It then hands the form the fake window's password field and a callback that reapplies the access
 * level from the loaded codes to the fake window's controls. The button is disabled while a code
 * is checked, so each submission is followed by WaitForCheck, which holds until the button is
 * enabled again.
 */
#include "settings/TPassForm.h"

#include "FakeMainWindow.h"
#include "SettingsProfile.h"
#include "settings/AccessLevelView.h"
#include "settings/SettingsStore.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace qz5::settings {
namespace {

using testing::FakeMainWindow;
using testing::TestCodeOf;

// Upper bound for one code check; once it passes, qWaitFor returns false, so the ASSERT on
// WaitForCheck fails instead of the test hanging.
constexpr int kCheckDeadlineMs = 20000;

class TPassFormTest : public testing::UserProfileTest {
protected:
    void SetUp() override
    {
        UserProfileTest::SetUp();
        testing::InstallTestCodes();
        form_ = std::make_unique<TPassForm>(
            window_.password, [this] { ApplyAccessLevel(window_.Controls(), AccessCodes::Load()); }, &window_);
        form_->show();
    }

    QLineEdit* Field() const { return form_->findChild<QLineEdit*>(QStringLiteral("Password")); }
    QPushButton* Button() const
    {
        return form_->findChild<QPushButton*>(QStringLiteral("EnterPassword"));
    }

    // The field is cleared first so the code replaces whatever it holds; keyClicks alone would add
    // to any text that is not selected.
    void Type(const char* code)
    {
        Field()->clear();
        QTest::keyClicks(Field(), QString::fromLatin1(code));
    }

    bool WaitForCheck() const
    {
        return QTest::qWaitFor([this] { return Button()->isEnabled(); }, kCheckDeadlineMs);
    }

    // The "-" default tells a missing entry apart from a stored empty string, which the wrong-case
    // test expects.
    static QString StoredPassword()
    {
        return SettingsStore().ReadString(QStringLiteral("password")).value_or(QStringLiteral("-"));
    }

    FakeMainWindow window_;
    std::unique_ptr<TPassForm> form_;
};

TEST_F(TPassFormTest, ShowsItsLayoutWithTheTextMasked)
{
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Password Form"));
    EXPECT_EQ(form_->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Password:"));
    // The field opens with this text shown masked, which is why a later test expects it to be
    // fully selected.
    EXPECT_EQ(Field()->text(), QStringLiteral("None"));
    EXPECT_EQ(Field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Button()->text(), QStringLiteral("Enter Password"));
    EXPECT_FALSE(form_->isModal());
}

TEST_F(TPassFormTest, EnterStoresTheLevelsVerifierAndAppliesTheLevel)
{
    Type(TestCodeOf(1));
    QTest::keyClick(Field(), Qt::Key_Return);
    EXPECT_FALSE(Button()->isEnabled());  // the check runs on another thread

    ASSERT_TRUE(WaitForCheck());
    const QString verifier = QString::fromStdString(AccessCodes::Load().VerifierOf(1));
    EXPECT_TRUE(form_->isHidden());
    EXPECT_EQ(window_.password->text(), verifier);
    EXPECT_EQ(StoredPassword(), verifier);
    EXPECT_EQ(Field()->text(), QString::fromLatin1(TestCodeOf(1)));
    EXPECT_TRUE(window_.TabShown("Tab_Master"));
    EXPECT_FALSE(window_.password->isHidden());
    // The plain code must not appear anywhere in the user settings file; only the verifier is
    // kept.
    EXPECT_FALSE(UserFileContent().contains(TestCodeOf(1)));

    // A fresh window that loads the persisted field text and applies access resolves it back to
    // level 1, which shows both the Master and Debug tabs.
    FakeMainWindow restarted;
    PersistEditText(restarted.password, Persist::Load);
    ApplyAccessLevel(restarted.Controls(), AccessCodes::Load());
    EXPECT_EQ(AccessCodes::Load().LevelOfStoredValue(restarted.password->text().toStdString()), 1);
    EXPECT_TRUE(restarted.TabShown("Tab_Master"));
    EXPECT_TRUE(restarted.TabShown("Tab_Debug"));
}

TEST_F(TPassFormTest, ACodeTypedAtOnceReplacesTheMaskedTextEachTimeTheWindowOpens)
{
    for (const int level : {1, 3}) {
        SCOPED_TRACE(level);
        // Each time the form is shown its whole text is selected, so typed keys replace it: first
        // the masked placeholder, then the level 1 code left from the first pass.
        ASSERT_TRUE(Field()->hasSelectedText());
        EXPECT_EQ(Field()->selectedText(), Field()->text());
        QTest::keyClicks(Field(), QString::fromLatin1(TestCodeOf(level)));
        QTest::keyClick(Field(), Qt::Key_Return);
        ASSERT_TRUE(WaitForCheck());
        EXPECT_EQ(StoredPassword(), QString::fromStdString(AccessCodes::Load().VerifierOf(level)));
        form_->show();  // opens again holding the last code typed
    }
}

TEST_F(TPassFormTest, EscClosesTheWindowAndKeepsTheLevel)
{
    Type(TestCodeOf(2));
    QApplication::setActiveWindow(form_.get());
    QTest::keyClick(Field(), Qt::Key_Escape);
    EXPECT_TRUE(form_->isHidden());
    // Nothing was stored and the main window's field still holds its text, so the level is
    // unchanged.
    EXPECT_EQ(StoredPassword(), QStringLiteral("-"));
    EXPECT_EQ(window_.password->text(), QStringLiteral("password"));
}

TEST_F(TPassFormTest, ACodeInTheWrongLetterCaseStoresNothingAndDropsTheLevel)
{
    // Level 2 is reached first, so the drop to no level can be seen in the Debug tab.
    Type(TestCodeOf(2));
    QTest::mouseClick(Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitForCheck());
    ASSERT_TRUE(window_.TabShown("Tab_Debug"));
    form_->show();

    Type("debuglevel");
    QTest::mouseClick(Button(), Qt::LeftButton);

    ASSERT_TRUE(WaitForCheck());
    // A refused code still hides the form and writes an empty verifier to both the field and the
    // store, which hides the level's tabs.
    EXPECT_TRUE(form_->isHidden());
    EXPECT_EQ(window_.password->text(), QString());
    EXPECT_EQ(StoredPassword(), QString());
    EXPECT_FALSE(window_.TabShown("Tab_Debug"));
    EXPECT_FALSE(window_.TabShown("Tab_CAS"));
}

TEST_F(TPassFormTest, AFailedStoreShowsTheErrorAndKeepsTheLevel)
{
    Type(TestCodeOf(1));
    // The keypad Enter key submits just like Return.
    QTest::keyClick(Field(), Qt::Key_Enter);
    ASSERT_TRUE(WaitForCheck());
    const QString levelOne = window_.password->text();
    form_->show();
    // From here on, writes to the store fail, and the error text reports the failure as a
    // directory problem.
    MakeStoreUnwritable();

    Type(TestCodeOf(4));
    QTest::keyClick(Field(), Qt::Key_Return);

    ASSERT_TRUE(WaitForCheck());
    const auto* error = form_->findChild<QMessageBox*>(QStringLiteral("ErrorBox"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Failed to set data for 'Password': Not a directory"));
    // After a failed store the form stays open and keeps the typed code, and the level applied
    // earlier stays in force.
    EXPECT_FALSE(form_->isHidden());
    EXPECT_EQ(window_.password->text(), levelOne);
    EXPECT_TRUE(window_.TabShown("Tab_Master"));
    EXPECT_EQ(Field()->text(), QString::fromLatin1(TestCodeOf(4)));
}

}  // namespace
}  // namespace qz5::settings
