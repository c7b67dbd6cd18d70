#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QListWidget;
namespace Ui {
class MasterPage;
}
namespace qz5::common {
class ActionGate;
}

namespace qz5::services {

// The Master/Slave page: the serial numbers entered since the program started, and the choice of
// the unit that commands are addressed to. `SelectedSerial` holds "None" and then the items of
// `SerialNumList` in the same order.
class SerialNumberList : public QObject {
    Q_OBJECT
public:
    SerialNumberList(const Ui::MasterPage& page, common::ActionGate& gate);

    void AddSerialNumClick();
    // Removes the selected number from both boxes and, in every case, goes back to "None".
    void DeleteSelectedClick();

private:
    QLineEdit* entry_;
    QComboBox* selected_;
    QListWidget* list_;
};

}  // namespace qz5::services
