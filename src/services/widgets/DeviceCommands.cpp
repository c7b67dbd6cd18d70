#include "services/widgets/DeviceCommands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "app/ActionGate.h"
#include "app/ErrorBox.h"
#include "app/UnitText.h"
#include "forms/TabPages.h"
#include "link/Link.h"
#include "link/widgets/TransactionRunner.h"
#include "services/Clock.h"
#include "services/FlashClear.h"
#include "settings/AccessLevels.h"

namespace qz5::services {

namespace {

using namespace std::chrono_literals;

constexpr auto kLogTestPeriod = 1000ms;

std::string Latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

}  // namespace

DeviceCommands::DeviceCommands(const DeviceCommandControls& controls, app::ActionGate& gate,
                               const settings::AccessFlags& access, link::Link& link,
                               link::TransactionRunner& runner)
    : controls_(controls), access_(access), link_(link), runner_(runner)
{
    ConnectOneLineButtons(gate);
    const forms::TabPages& pages = controls.pages;
    gate.Connect(pages.logs->ui().LogTestRepeat, &QCheckBox::toggled, this, &DeviceCommands::LogTestRepeatClick);
    gate.Connect(pages.debug->ui().SendCommand, &QLineEdit::returnPressed, this,
                 &DeviceCommands::SendCommandKeyPress);
    gate.Connect(&controls.serialNumber, &QLineEdit::returnPressed, this, &DeviceCommands::SerialNumKeyPress);
    gate.Connect(pages.cas->ui().ClearFlash, &QPushButton::clicked, this, &DeviceCommands::ClearFlashClick);
}

// Each button sends its line and waits for nothing; the answer reaches the Output pane.
void DeviceCommands::ConnectOneLineButtons(app::ActionGate& gate)
{
    const forms::TabPages& pages = controls_.pages;
    const Ui::LogsPage& logs = pages.logs->ui();
    const std::pair<QPushButton*, const char*> buttons[] = {
        {&controls_.start, "Start\n"},
        {&controls_.stop, "Stop\n"},
        {pages.cas->ui().GetID, "Get ID?\n"},
        {pages.debug->ui().ViewConfig, "Get Configuration?\n"},
        {pages.tlx->ui().Calibrate, "calibrate\n"},
        {logs.LogStatus, "Log Status\n"},
        {logs.LogTest, "Log Test\n"},
        {logs.LogGet, "Log Get\n"},
        {logs.LogReset, "Log Reset\n"},
    };
    for (const auto& [button, text] : buttons)
        gate.Connect(button, &QPushButton::clicked, this, [this, line = std::string(text)] { Send(line); });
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
    Send(Latin1(controls_.pages.debug->ui().SendCommand->text()) + "\r");
}

void DeviceCommands::SerialNumKeyPress()
{
    QLineEdit& box = controls_.serialNumber;
    const std::string typed = Latin1(box.text());
    const auto command = SerialNumberCommand(typed);
    if (!command) {
        app::ShowErrorBox(box.window(), app::FromUnit(InvalidIntegerMessage(typed)));
        return;
    }
    Send(*command);
    box.setEnabled(false);
}

void DeviceCommands::ClearFlashClick()
{
    const FlashClearRequest request{SerialNumberToRestore(Latin1(controls_.serialNumber.text())),
                                    access_.fullAccess, access_.debugAccess};
    // The sequence holds nothing of this object, so it never outlives what it uses.
    runner_.RunTransaction([window = controls_.serialNumber.window(), &runner = runner_,
                            request](link::Link& link, link::ConnectView& view) {
        if (ClearFlash(link, view, request) == FlashClearEnd::Rejected)
            runner.RunOnWindow([window] {
                app::ShowErrorBox(window, tr("The unit rejected the flash clear."), tr("Clear Flash"));
            });
    });
}

}  // namespace qz5::services
