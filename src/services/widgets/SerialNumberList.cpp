#include "services/widgets/SerialNumberList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/widgets/ActionGate.h"
#include "forms/TabPages.h"

namespace qz5::services {

SerialNumberList::SerialNumberList(const Ui::MasterPage& page, common::ActionGate& gate)
    : entry_(page.SerialNumEntry), selected_(page.SelectedSerial), list_(page.SerialNumList)
{
    gate.Connect(page.AddSerialNum, &QPushButton::clicked, this, &SerialNumberList::AddSerialNumClick);
    gate.Connect(page.DeleteSelected, &QPushButton::clicked, this, &SerialNumberList::DeleteSelectedClick);
}

void SerialNumberList::AddSerialNumClick()
{
    const QString entry = entry_->text();
    list_->addItem(entry);
    selected_->addItem(entry);
}

void SerialNumberList::DeleteSelectedClick()
{
    const QListWidgetItem* item = list_->currentItem();
    if (item && item->isSelected()) {
        const int position = list_->row(item);
        delete list_->takeItem(position);
        selected_->removeItem(position + 1);
        // The list moves its selection to the next number, which a second press would remove.
        list_->setCurrentRow(-1);
    }
    selected_->setCurrentIndex(0);
    // Text typed into the box addresses commands too; it goes with the choice.
    selected_->setEditText(selected_->itemText(0));
}

}  // namespace qz5::services
