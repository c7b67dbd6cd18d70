#include "services/widgets/DeviceCommands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "app/ActionGate.h"
#include "app/ControlLookup.h"
#include "app/ErrorBox.h"
#include "app/TForm1.h"
#include "app/TabPages.h"
#include "../../app/ui_TForm1.h"
#include "app/UnitText.h"
#include "link/Link.h"
#include "link/widgets/TransactionRunner.h"
#include "services/Clock.h"
#include "services/FlashClear.h"

namespace qz5::services {

namespace {

using namespace std::chrono_literals;

constexpr auto kLogTestPeriod = 1000ms;

struct OneLineButton {
    const char* name;
    const char* line;
};

// Each button sends its line and waits for nothing; the answer reaches the Output pane.
constexpr OneLineButton kOneLineButtons[] = {
    {"Start", "Start\n"},
    {"Stop", "Stop\n"},
    {"GetID", "Get ID?\n"},
    {"ViewConfig", "Get Configuration?\n"},
    {"Calibrate", "calibrate\n"},
    {"LogStatus", "Log Status\n"},
    {"LogTest", "Log Test\n"},
    {"LogGet", "Log Get\n"},
    {"LogReset", "Log Reset\n"},
};

std::string Latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

}  // namespace

DeviceCommands::DeviceCommands(TForm1& form, link::Link& link, link::TransactionRunner& runner)
    : form_(form), link_(link), runner_(runner)
{
    ConnectOneLineButtons();
    app::ActionGate& gate = form_.Gate();
    gate.Connect(form_.Pages().logs->ui().LogTestRepeat, &QCheckBox::toggled, this,
                 &DeviceCommands::LogTestRepeatClick);
    gate.Connect(form_.Pages().debug->ui().SendCommand, &QLineEdit::returnPressed, this,
                 &DeviceCommands::SendCommandKeyPress);
    gate.Connect(form_.Controls().SerialNum, &QLineEdit::returnPressed, this,
                 &DeviceCommands::SerialNumKeyPress);
    gate.Connect(form_.Pages().cas->ui().ClearFlash, &QPushButton::clicked, this,
                 &DeviceCommands::ClearFlashClick);
}

void DeviceCommands::ConnectOneLineButtons()
{
    for (const OneLineButton& button : kOneLineButtons) {
        const std::string line = button.line;
        form_.Gate().Connect(app::FindControl<QPushButton>(form_, button.name), &QPushButton::clicked, this,
                             [this, line] { Send(line); });
    }
}

void DeviceCommands::Send(const std::string& line)
{
    link_.SendDeviceCommand(line);
}

void DeviceCommands::LogTestRepeatClick(bool ticked)
{
    if (ticked)
        link_.StartLogTestRepeat(kLogTestPeriod);
    else
        link_.StopLogTestRepeat();
}

void DeviceCommands::SendCommandKeyPress()
{
    Send(Latin1(form_.Pages().debug->ui().SendCommand->text()) + "\r");
}

void DeviceCommands::SerialNumKeyPress()
{
    QLineEdit* box = form_.Controls().SerialNum;
    const std::string typed = Latin1(box->text());
    const auto command = SerialNumberCommand(typed);
    if (!command) {
        app::ShowErrorBox(&form_, app::FromUnit(InvalidIntegerMessage(typed)));
        return;
    }
    Send(*command);
    box->setEnabled(false);
}

void DeviceCommands::ClearFlashClick()
{
    const FlashClearRequest request{
        SerialNumberToRestore(Latin1(form_.Controls().SerialNum->text())),
        form_.Access().fullAccess, form_.Access().debugAccess};
    // The sequence holds nothing of this object, so it never outlives what it uses.
    runner_.RunTransaction([&form = form_, &runner = runner_, request](link::Link& link, link::ConnectView& window) {
        if (ClearFlash(link, window, request) == FlashClearEnd::Rejected)
            runner.RunOnWindow([&form] {
                app::ShowErrorBox(&form, tr("The unit rejected the flash clear."), tr("Clear Flash"));
            });
    });
}

}  // namespace qz5::services
