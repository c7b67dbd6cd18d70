#pragma once

#include <QObject>
#include <string>

class QLineEdit;
class QPushButton;
class QWidget;

namespace qz5::common {
class ActionGate;
}
namespace qz5::forms {
struct TabPages;
}
namespace qz5::link {
class Link;
class TransactionRunner;
}  // namespace qz5::link
namespace qz5::settings {
struct AccessFlags;
}

namespace qz5::services {

// The controls of the device commands: the output buttons and the serial-number box of the main
// window, and the pages that hold the others.
struct DeviceCommandControls {
    QPushButton& start;
    QPushButton& stop;
    QLineEdit& serialNumber;
    const forms::TabPages& pages;
};

// The unit's commands that are not settings: the one-line buttons (output, identity, view
// configuration, calibrate, the four log commands), the repeated log test, the console, the
// serial number of a new unit and the flash clear.
class DeviceCommands : public QObject {
    Q_OBJECT
public:
    // Commands go out through `link`; the flash clear runs through `runner`.
    DeviceCommands(const DeviceCommandControls& controls, common::ActionGate& gate,
                   const settings::AccessFlags& access, link::Link& link, link::TransactionRunner& runner);

    void LogTestRepeatClick(bool ticked);
    void SendCommandKeyPress();
    void SerialNumKeyPress();
    void ClearFlashClick();

private:
    void ConnectOneLineButtons(common::ActionGate& gate);
    void Send(const std::string& line);

    DeviceCommandControls controls_;
    const settings::AccessFlags& access_;
    link::Link& link_;
    link::TransactionRunner& runner_;
};

}  // namespace qz5::services
