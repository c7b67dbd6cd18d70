// Leaving an Enter-to-send box with a changed, unsent text asks whether to send it.
#include <QLineEdit>

#include "SettingsWindowFixture.h"

namespace qz5::config {
namespace {

using Lines = std::vector<std::string>;

// Leave returns the shown question's text, and it is compared against this exact string.
const QString kQuestion = QStringLiteral(
    "You must hit ENTER in the box to set the configuration item.  Would you like to set this item?");

class PendingEditQuestion : public testing::SettingsWindowTest {
protected:
    // The report gives MaxSpeed "45" and Horizontal "1" as known texts, which No and Cancel later
    // put back.
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        ShowActive();
        Report({{"Maximum Speed", "45"}, {"Horizontal", "1"}});
    }

    QLineEdit* Box(const char* name) { return Control<QLineEdit>(name); }

    // Focuses the box; the window is made active again after a question took it.
    void Enter(QLineEdit* box)
    {
        // Answering a question box can leave the window inactive, and focus changes need an active
        // window.
        if (!window->isActiveWindow())
            ShowActive();
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
    }

    // Moves the focus to another control; the question, answered with `answer`, or the empty text.
    QString Leave(QMessageBox::StandardButton answer = QMessageBox::No)
    {
        // Moving the focus to OK is what triggers the check of the box being left.
        return Answering(answer, [this] { Control("OK")->setFocus(Qt::MouseFocusReason); });
    }
};

TEST_F(PendingEditQuestion, YesSendsWhatEnterWouldAndNoPutsTheOldTextBack)
{
    Enter(Box("MaxSpeed"));
    // Selecting all and typing 55 replaces 45. Yes sends the line Enter would, with the number as
    // 55.0, while the box keeps the typed "55".
    Box("MaxSpeed")->selectAll();
    QTest::keyClicks(Box("MaxSpeed"), QStringLiteral("55"));
    EXPECT_EQ(Leave(QMessageBox::Yes), kQuestion);
    EXPECT_EQ(TakeSent(), Lines{"Maximum Speed: 55.0\n"});
    EXPECT_EQ(Box("MaxSpeed")->text(), "55");

    Enter(Box("MaxSpeed"));
    QTest::keyClicks(Box("MaxSpeed"), QStringLiteral("1"));
    // Typing 1 after 55 gives "551"; No restores "55", the text last sent.
    EXPECT_EQ(Leave(QMessageBox::No), kQuestion);
    EXPECT_EQ(Box("MaxSpeed")->text(), "55");

    Enter(Box("MaxSpeed"));
    QTest::keyClicks(Box("MaxSpeed"), QStringLiteral("2"));
    // Cancel acts like No: the text goes back and nothing is sent.
    EXPECT_EQ(Leave(QMessageBox::Cancel), kQuestion);
    EXPECT_EQ(Box("MaxSpeed")->text(), "55");
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(PendingEditQuestion, NothingIsAskedWhenTheTextIsSentOrUnchanged)
{
    Enter(Box("MaxSpeed"));
    // Appending 5 to 45 gives 455. Enter sends it, so leaving asks nothing; the only sent line is
    // checked at the end.
    QTest::keyClicks(Box("MaxSpeed"), QStringLiteral("5"));
    QTest::keyClick(Box("MaxSpeed"), Qt::Key_Return);
    EXPECT_EQ(Leave(), QString());

    Enter(Box("CosHorz"));
    QTest::keyClicks(Box("CosHorz"), QStringLiteral("7"));
    // The typed 7 is removed again, so the text equals the record and no question comes.
    QTest::keyClick(Box("CosHorz"), Qt::Key_Backspace);
    EXPECT_EQ(Leave(), QString());

    Enter(Box("MinSpeed"));
    EXPECT_EQ(Leave(), QString());
    EXPECT_EQ(TakeSent(), Lines{"Maximum Speed: 455.0\n"});
}

TEST_F(PendingEditQuestion, ABoxThatWasEmptyRecordsTheTextAfterTheFirstKey)
{
    Box("CosVert")->clear();
    Enter(Box("CosVert"));
    QTest::keyClicks(Box("CosVert"), QStringLiteral("0.5"));
    EXPECT_EQ(Leave(QMessageBox::No), kQuestion);
    // The record is taken after the first key, so No puts back "0", not the empty text.
    EXPECT_EQ(Box("CosVert")->text(), "0");
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(PendingEditQuestion, ARecordOfTheCustomProtocolNeverReachesAnotherBox)
{
    Enter(Box("CustomProtocol"));
    QTest::keyClicks(Box("CustomProtocol"), QStringLiteral("X"));
    EXPECT_EQ(Leave(), QString()) << "the custom protocol asks nothing";

    Enter(Box("MaxSpeed"));
    EXPECT_EQ(Leave(), QString()) << "nor does its record make another box ask";
    // Leaving without typing asks nothing, and MaxSpeed keeps "45": the X recorded in the custom
    // protocol box has no effect here.
    EXPECT_EQ(Box("MaxSpeed")->text(), "45");

    Enter(Box("CustomProtocol"));
    QTest::keyClicks(Box("CustomProtocol"), QStringLiteral("Y"));
    Enter(Box("CosHorz"));
    QTest::keyClicks(Box("CosHorz"), QStringLiteral("5"));
    EXPECT_EQ(Leave(QMessageBox::No), kQuestion);
    // No puts back CosHorz's own recorded "1", not the "Y" typed into the custom protocol box.
    EXPECT_EQ(Box("CosHorz")->text(), "1") << "its own record, not the custom protocol's";
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(PendingEditQuestion, AReportedChangeAsksNothingAndBoxesOfTheDebugPageNeverAsk)
{
    // A value set by a report becomes the record, so the box counts as unchanged.
    Report({{"Maximum Speed", "60"}});
    Enter(Box("MaxSpeed"));
    EXPECT_EQ(Leave(), QString());

    app::testing::UnlockEveryPage(*window);
    window->findChild<QTabWidget*>()->setCurrentWidget(Control("Tab_Debug"));
    Enter(Box("v5v2"));
    QTest::keyClicks(Box("v5v2"), QStringLiteral("5"));
    // v5v2 and tau are both on the debug page, so moving between them asks nothing and sends
    // nothing.
    EXPECT_EQ(Answering(QMessageBox::No, [this] { Box("tau")->setFocus(Qt::MouseFocusReason); }), QString());
    EXPECT_EQ(TakeSent(), Lines{});
}

}  // namespace
}  // namespace qz5::config
