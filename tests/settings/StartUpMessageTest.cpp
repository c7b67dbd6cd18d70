// What is wrong with the settings files is shown when the main window opens.
#include "SettingsProfile.h"

#include "app/TForm1.h"

#include <QMessageBox>

namespace qz5::settings {
namespace {

class StartUpMessage : public testing::UserProfileTest {
protected:
    void TearDown() override
    {
        testing::WriteMachineFileByHand("");  // the tests after this one get no damaged file
        UserProfileTest::TearDown();
    }
};

TEST_F(StartUpMessage, AnAccessFileThatCannotBeReadIsNamedWithItsLineAtStartUp)
{
    testing::WriteMachineFileByHand("[access]\nlevel1\n");

    const TForm1 window;

    QStringList texts;
    for (const QMessageBox* box : window.findChildren<QMessageBox*>(QStringLiteral("ErrorBox")))
        texts.append(box->text());
    ASSERT_EQ(texts.size(), 1) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("The access file ")));
    EXPECT_TRUE(texts.front().contains(QStringLiteral("QZ5Config.ini is damaged at line 2: "))) << texts.front().toStdString();
    EXPECT_FALSE(window.Access().clockAccess);
}

}  // namespace
}  // namespace qz5::settings
