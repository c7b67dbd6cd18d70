#include "services/widgets/DeviceCommands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "app/ActionGate.h"
#include "common/widgets/ControlLookup.h"
#include "common/widgets/ErrorBox.h"
#include "app/TForm1.h"
#include "app/TabPages.h"
#include "../../app/ui_TForm1.h"
#include "common/widgets/UnitText.h"
#include "link/widgets/LinkController.h"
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

}  // namespace

DeviceCommands::DeviceCommands(TForm1& form, link::LinkController& link) : form_(form), link_(link)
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
        form_.Gate().Connect(common::FindControl<QPushButton>(form_, button.name), &QPushButton::clicked, this,
                             [this, line] { Send(line); });
    }
}

void DeviceCommands::Send(const std::string& line)
{
    link_.link().SendDeviceCommand(line);
}

void DeviceCommands::LogTestRepeatClick(bool ticked)
{
    if (ticked)
        link_.link().StartLogTestRepeat(kLogTestPeriod);
    else
        link_.link().StopLogTestRepeat();
}

void DeviceCommands::SendCommandKeyPress()
{
    Send(common::ToUnit(form_.Pages().debug->ui().SendCommand->text()) + "\r");
}

void DeviceCommands::SerialNumKeyPress()
{
    QLineEdit* box = form_.Controls().SerialNum;
    const std::string typed = common::ToUnit(box->text());
    const auto command = SerialNumberCommand(typed);
    if (!command) {
        common::ShowErrorBox(&form_, common::FromUnit(InvalidIntegerMessage(typed)));
        return;
    }
    Send(*command);
    box->setEnabled(false);
}

void DeviceCommands::ClearFlashClick()
{
    const FlashClearRequest request{
        SerialNumberToRestore(common::ToUnit(form_.Controls().SerialNum->text())),
        form_.Access().fullAccess, form_.Access().debugAccess};
    // The sequence holds nothing of this object, so it never outlives what it uses.
    link_.RunTransaction([&form = form_, &link = link_, request] {
        if (ClearFlash(link.link(), link.WindowView(), request) == FlashClearEnd::Rejected)
            link.RunOnWindow([&form] {
                common::ShowErrorBox(&form, tr("The unit rejected the flash clear."), tr("Clear Flash"));
            });
    });
}

}  // namespace qz5::services
