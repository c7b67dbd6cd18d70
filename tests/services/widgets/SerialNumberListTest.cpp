// The Master/Slave page: the list of serial numbers and the unit that commands are addressed to.

#include <QListWidget>

#include "ServicesFixture.h"
#include "common/widgets/ActionGate.h"
#include "forms/TabPages.h"
#include "services/widgets/SerialNumberList.h"

namespace qz5::test {
namespace {

// Drives the Master/Slave page through the connected window. Text typed into SerialNumEntry and
// added with AddSerialNum appears in both the SerialNumList list and the SelectedSerial combo,
// after the combo's leading "None". The combo's current text decides what the unit gets: a bare
// "Stop\n" for None, or "(serial, Stop)\n" for anything else, typed text included. The helpers
// read both boxes item by item, so tests can compare whole contents. StopLine clears the unit's
// record before pressing Stop, so it returns only that line. The last test builds the page alone
// with an ActionGate and its form, showing that the list works without the main window.
class SerialNumberList : public ServicesWindow {
protected:
    // The entry box keeps the text after the press, as the first test checks with "5678".
    void Add(const QString& serial)
    {
        Control<QLineEdit>("SerialNumEntry")->setText(serial);
        Click("AddSerialNum");
    }

    // Includes "None" at index 0, so the indices the tests pass to setCurrentIndex line up with
    // this list.
    QStringList ComboItems()
    {
        QStringList items;
        auto* box = Control<QComboBox>("SelectedSerial");
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }

    QStringList ListItems()
    {
        QStringList items;
        auto* list = Control<QListWidget>("SerialNumList");
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        return items;
    }

    // Sends "Stop" and returns what the unit received for it.
    std::string StopLine()
    {
        // Clearing first means the result holds only the line for this press and not earlier
        // traffic.
        unit.clearReceived();
        Click("Stop");
        // The wait ends at the first newline or after two seconds. Its outcome is ignored, so a
        // missing line shows as a mismatch in the caller's comparison.
        unit.waitForReceived("\n", std::chrono::seconds(2));
        return unit.received();
    }
};

TEST_F(SerialNumberList, AddedNumbersFollowNoneAndTheChosenOneAddressesCommands)
{
    ASSERT_TRUE(QuickConnect());
    Add("1234");
    Add("5678");
    EXPECT_EQ(ComboItems(), QStringList({"None", "1234", "5678"}));
    EXPECT_EQ(ListItems(), QStringList({"1234", "5678"}));
    // Adding never moves the combo off None, so Stop still goes out unaddressed here.
    EXPECT_EQ(Control<QComboBox>("SelectedSerial")->currentIndex(), 0) << "adding chooses nothing";
    EXPECT_EQ(Control<QLineEdit>("SerialNumEntry")->text(), "5678");
    EXPECT_EQ(StopLine(), "Stop\n");

    // Index 2 is "5678" because "None" holds index 0.
    Control<QComboBox>("SelectedSerial")->setCurrentIndex(2);
    EXPECT_EQ(StopLine(), "(5678, Stop)\n");
    // Text typed into the combo addresses commands even though it matches no listed item.
    Control<QComboBox>("SelectedSerial")->setEditText("42");
    EXPECT_EQ(StopLine(), "(42, Stop)\n");
}

TEST_F(SerialNumberList, DeleteRemovesFromBothBoxesAndAlwaysReturnsToNone)
{
    ASSERT_TRUE(QuickConnect());
    Add("1234");
    Add("5678");
    Control<QComboBox>("SelectedSerial")->setCurrentIndex(2);
    Control<QListWidget>("SerialNumList")->setCurrentRow(0);
    // List row 0 is "1234" while the combo addresses "5678". Deleting only "1234" still puts the
    // combo back on None.
    Click("DeleteSelected");
    EXPECT_EQ(ComboItems(), QStringList({"None", "5678"}));
    EXPECT_EQ(ListItems(), QStringList({"5678"}));
    EXPECT_EQ(Control<QComboBox>("SelectedSerial")->currentIndex(), 0);
    EXPECT_EQ(StopLine(), "Stop\n");

    // Nothing selected in the list: nothing removed, not even "None"; typed text goes too.
    Control<QListWidget>("SerialNumList")->clearSelection();
    // With nothing selected in the list, the delete still replaces this typed text with "None".
    Control<QComboBox>("SelectedSerial")->setEditText("42");
    Click("DeleteSelected");
    EXPECT_EQ(ComboItems(), QStringList({"None", "5678"}));
    EXPECT_EQ(Control<QComboBox>("SelectedSerial")->currentText(), "None");
    EXPECT_EQ(StopLine(), "Stop\n");
}

// The list would otherwise select the next number after a delete, and a second press remove it.
TEST_F(SerialNumberList, AfterADeleteNothingIsSelected)
{
    ASSERT_TRUE(QuickConnect());
    Add("1234");
    Add("5678");
    Add("9012");
    Control<QListWidget>("SerialNumList")->setCurrentRow(0);

    Click("DeleteSelected");
    EXPECT_TRUE(Control<QListWidget>("SerialNumList")->selectedItems().isEmpty());
    // The second press finds nothing selected and removes nothing, so both remaining numbers stay.
    Click("DeleteSelected");

    EXPECT_EQ(ListItems(), QStringList({"5678", "9012"}));
    EXPECT_EQ(ComboItems(), QStringList({"None", "5678", "9012"}));
}

TEST_F(SerialNumberList, FreeTextsAreListedAsTheyAre)
{
    ASSERT_TRUE(QuickConnect());
    const QString longSerial(200, '7');
    // Duplicates, an empty string, blanks and a 200-character number are all added as given: none
    // is trimmed, merged or refused.
    for (const QString& serial : {QString("1234"), QString("1234"), QString(), QString("  "), longSerial})
        Add(serial);
    EXPECT_EQ(ListItems(), QStringList({"1234", "1234", "", "  ", longSerial}));
    EXPECT_EQ(ComboItems(), QStringList({"None", "1234", "1234", "", "  ", longSerial}));

    // Counting "None" at 0, index 5 is the long number and index 3 the empty entry. The empty
    // entry still wraps the command, giving "(, Stop)".
    Control<QComboBox>("SelectedSerial")->setCurrentIndex(5);
    EXPECT_EQ(StopLine(), "(" + longSerial.toStdString() + ", Stop)\n");
    Control<QComboBox>("SelectedSerial")->setCurrentIndex(3);
    EXPECT_EQ(StopLine(), "(, Stop)\n");
}

TEST_F(SerialNumberList, ChoiceSurvivesADisconnectAndTheControlsFollowTheLink)
{
    ASSERT_TRUE(QuickConnect());
    Add("1234");
    Control<QComboBox>("SelectedSerial")->setCurrentIndex(1);
    Click("Connect");
    // Every serial-number control is disabled while no link is open, yet the items stay.
    for (const char* control : {"SelectedSerial", "SerialNumEntry", "SerialNumList", "AddSerialNum", "DeleteSelected"})
        EXPECT_FALSE(Control(control)->isEnabled()) << control;
    EXPECT_EQ(ComboItems(), QStringList({"None", "1234"}));
    // After reconnecting, the earlier choice of "1234" still addresses commands.
    ASSERT_TRUE(QuickConnect());
    EXPECT_EQ(StopLine(), "(1234, Stop)\n");
}

// The page is built on its own: the list needs its page's form and the action gate, not the window.
TEST(SerialNumberListPage, WorksWithoutTheMainWindow)
{
    forms::TabPage<Ui::MasterPage> page;
    common::ActionGate gate(page, {});
    services::SerialNumberList serials(page.ui(), gate);
    const Ui::MasterPage& form = page.ui();
    // The form leaves them disabled until a link is open.
    for (QWidget* control : std::initializer_list<QWidget*>{form.SelectedSerial, form.SerialNumEntry, form.SerialNumList,
                                                             form.AddSerialNum, form.DeleteSelected})
        control->setEnabled(true);
    // "None" is put first by hand so the indices below match those of the window tests.
    form.SelectedSerial->addItem(QStringLiteral("None"));
    for (const char* serial : {"1234", "5678"}) {
        form.SerialNumEntry->setText(QLatin1String(serial));
        form.AddSerialNum->click();
    }
    // Combo index 2 is "5678" and list row 0 is "1234", the same case as the window's delete test.
    form.SelectedSerial->setCurrentIndex(2);
    form.SerialNumList->setCurrentRow(0);
    form.DeleteSelected->click();

    EXPECT_EQ(form.SerialNumList->count(), 1);
    EXPECT_EQ(form.SerialNumList->item(0)->text(), QLatin1String("5678"));
    EXPECT_EQ(form.SelectedSerial->count(), 2);
    EXPECT_EQ(form.SelectedSerial->itemText(1), QLatin1String("5678"));
    EXPECT_EQ(form.SelectedSerial->currentIndex(), 0);
}

}  // namespace
}  // namespace qz5::test
