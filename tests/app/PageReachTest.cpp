// A page that the access level or the last report does not allow cannot be reached at all.
#include <QAccessible>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "MainWindowFixture.h"

namespace qz5::app {
namespace {

using testing::Find;
using testing::MainWindowTest;

QStringList PagesVisitedByCtrlTab(TForm1& window)
{
    auto* tabs = Find<QTabWidget>(window, "PageControl1");
    tabs->tabBar()->setFocus();
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(tabs->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
        visited.append(tabs->currentWidget()->objectName());
    }
    visited.removeDuplicates();
    visited.sort();
    return visited;
}

QStringList PagesOfferedToAScreenReader(TForm1& window)
{
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(Find<QTabWidget>(window, "PageControl1")->tabBar());
    QStringList pages;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* tab = bar->child(i);
        if (tab->role() == QAccessible::PageTab && !tab->state().invisible)
            pages.append(tab->text(QAccessible::Name));
    }
    return pages;
}

TEST_F(MainWindowTest, HiddenPagesAreOutOfReachOfKeyboardAndScreenReader)
{
    TForm1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(PagesVisitedByCtrlTab(window), (QStringList{"Tab_General", "Tab_ID"}));
    EXPECT_EQ(PagesOfferedToAScreenReader(window), (QStringList{"General", "ID"}));
    EXPECT_FALSE(Find(window, "Tab_Debug")->isVisible());

    testing::UnlockEveryPage(window);
    EXPECT_EQ(PagesVisitedByCtrlTab(window).size(), 8);
    EXPECT_EQ(PagesOfferedToAScreenReader(window),
              (QStringList{"General", "TLX", "Time/Date", "Logs", "Master/Slave", "CAS", "Debug", "ID"}));
}

TEST_F(MainWindowTest, APageThatIsNoLongerAllowedLeavesTheWindowEvenWhenShowing)
{
    TForm1 window;
    testing::UnlockEveryPage(window);
    auto* tabs = Find<QTabWidget>(window, "PageControl1");
    tabs->setCurrentWidget(Find(window, "Tab_TimeDate"));

    window.SetReportedPages({.clock = false, .tlx = true});
    EXPECT_EQ(tabs->indexOf(Find(window, "Tab_TimeDate")), -1);
    window.PasswordBox()->setText(QStringLiteral("no level"));
    window.ApplyAccessLevel();
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_NE(tabs->currentWidget(), Find(window, "Tab_Debug"));
    EXPECT_EQ(tabs->tabText(1), "TLX");
}

}  // namespace
}  // namespace qz5::app
