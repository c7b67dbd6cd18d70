// The Find Unit window: a scan lists the unit, and Connect connects at the rate it answered at.

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ConnectedWindow.h"
#include "SimulatedUnit.h"
#include "app/Subsystems.h"
#include "link/widgets/FindUnitWindow.h"

namespace qz5::test {
namespace {

using namespace std::chrono_literals;

// The unit answers at 19200, which is not the first rate scanned, so Connect must use the rate the
// unit answered at.
sim::UnitOptions QuietUnitAt19200()
{
    sim::UnitOptions options = testsupport::QuietUnit();
    options.lineRate = 19200;
    options.serialNumber = "4321";
    return options;
}

class FindUnitWindowTest : public testsupport::ConnectedWindow {
protected:
    FindUnitWindowTest() : testsupport::ConnectedWindow(QuietUnitAt19200()) {}

    // Called once the window exists, to attach the Find Unit window to it and its controller.
    void WindowMade() override { finder = app::AttachFindUnitWindow(*window, *controller); }

    // The menu entry is looked up by its object name.
    QAction* MenuEntry() const { return window->findChild<QAction*>(QStringLiteral("FindUnit1")); }

    link::FindUnitWindow* finder = nullptr;
};

TEST_F(FindUnitWindowTest, ConnectsToTheUnitFoundAtItsRate)
{
    ASSERT_TRUE(MenuEntry()->isEnabled());
    finder->Start({{"COM1", unit.devicePath()}}, {9600, 19200});
    // Waits up to 60 s for the scan to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finder->Scanning(); }, 60000));

    auto* units = finder->findChild<QTreeWidget*>();
    ASSERT_EQ(units->topLevelItemCount(), 1);
    const QTreeWidgetItem* found = units->topLevelItem(0);
    EXPECT_EQ(QStringList({found->text(0), found->text(1), found->text(2), found->text(3)}),
              QStringList({"COM1", "19200", "4321", "QZ5-KA-100"}));

    // The progress bar is announced by the line beside it, the list by its label.
    auto* progress = finder->findChild<QProgressBar*>();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(progress)->text(QAccessible::Name), "1 unit answered.");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(units)->text(QAccessible::Name), "Units that answered:");

    unit.clearReceived();
    units->setFocus();
    // Return on the list connects to the chosen unit, just as a click on Connect would.
    QTest::keyClick(units, Qt::Key_Return);  // the unit chosen by keyboard
    ASSERT_TRUE(WaitForTransaction());
    EXPECT_TRUE(window->Connected());
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Baud"))->text(), QStringLiteral("19200"));
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("Port"))->currentText(), QStringLiteral("COM1"));
    EXPECT_TRUE(unit.received().starts_with("STOP\r"));
    // Once connected, the menu entry is turned off and the finder window is hidden.
    EXPECT_FALSE(MenuEntry()->isEnabled());
    EXPECT_FALSE(finder->isVisible());
}

}  // namespace
}  // namespace qz5::test
