#pragma once

#include <QObject>

class TForm1;
class QComboBox;
class QListWidget;

namespace qz5::services {

// The Master/Slave page: the serial numbers entered since the program started, and the choice of
// the unit that commands are addressed to. `SelectedSerial` holds "None" and then the items of
// `SerialNumList` in the same order.
class SerialNumberList : public QObject {
    Q_OBJECT
public:
    explicit SerialNumberList(TForm1& form);

    void AddSerialNumClick();
    // Removes the selected number from both boxes and, in every case, goes back to "None".
    void DeleteSelectedClick();

private:
    QComboBox* selected_;
    QListWidget* list_;
    TForm1& form_;
};

}  // namespace qz5::services
