#pragma once

#include <QObject>
#include <string>

class TForm1;

namespace qz5::link {
class Link;
class TransactionRunner;
}  // namespace qz5::link

namespace qz5::services {

// The unit's commands that are not settings: the one-line buttons (output, identity, view
// configuration, calibrate, the four log commands), the repeated log test, the console, the
// serial number of a new unit and the flash clear.
class DeviceCommands : public QObject {
    Q_OBJECT
public:
    // Commands go out through `link`; the flash clear runs through `runner`.
    DeviceCommands(TForm1& form, link::Link& link, link::TransactionRunner& runner);

    void LogTestRepeatClick(bool ticked);
    void SendCommandKeyPress();
    void SerialNumKeyPress();
    void ClearFlashClick();

private:
    void ConnectOneLineButtons();
    void Send(const std::string& line);

    TForm1& form_;
    link::Link& link_;
    link::TransactionRunner& runner_;
};

}  // namespace qz5::services
