#include "services/widgets/SerialNumberList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/ControlLookup.h"
#include "app/TForm1.h"

namespace qz5::services {

SerialNumberList::SerialNumberList(TForm1& form)
    : selected_(app::FindControl<QComboBox>(form, "SelectedSerial")),
      list_(app::FindControl<QListWidget>(form, "SerialNumList")),
      form_(form)
{
    connect(app::FindControl<QPushButton>(form_, "AddSerialNum"), &QPushButton::clicked, this,
            &SerialNumberList::AddSerialNumClick);
    connect(app::FindControl<QPushButton>(form_, "DeleteSelected"), &QPushButton::clicked, this,
            &SerialNumberList::DeleteSelectedClick);
}

void SerialNumberList::AddSerialNumClick()
{
    const QString entry = app::FindControl<QLineEdit>(form_, "SerialNumEntry")->text();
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
    }
    selected_->setCurrentIndex(0);
    // Text typed into the box addresses commands too; it goes with the choice.
    selected_->setEditText(selected_->itemText(0));
}

}  // namespace qz5::services
