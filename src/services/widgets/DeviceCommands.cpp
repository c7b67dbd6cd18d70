/*
 * Connects the unit's command controls to the link through the gate. The one-line buttons send
 * fixed lines, and the console box sends its text ended by a carriage return. The serial-number
 * box sends the command SerialNumberCommand builds, then locks itself. The flash clear runs as one
 * transaction on the runner. Every handler uses the controls and references given to the
 * constructor.
 */
#include "services/widgets/DeviceCommands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

#include "common/widgets/ActionGate.h"
#include "common/widgets/ErrorBox.h"
#include "common/widgets/UnitText.h"
#include "forms/TabPages.h"
#include "link/Link.h"
#include "link/widgets/TransactionRunner.h"
#include "services/Clock.h"
#include "services/FlashClear.h"
#include "settings/AccessLevels.h"

namespace qz5::services {

namespace {

using namespace std::chrono_literals;

// Interval handed to StartLogTestRepeat while Log Test Repeat is ticked.
constexpr auto kLogTestPeriod = 1000ms;

}  // namespace

DeviceCommands::DeviceCommands(const DeviceCommandControls& controls, common::ActionGate& gate,
                               const settings::AccessFlags& access, link::Link& link,
                               link::TransactionRunner& runner)
    : controls_(controls), access_(access), link_(link), runner_(runner)
{
    // Runs in the body, not the initialiser list, because it reads controls_, which is set only by
    // then.
    ConnectOneLineButtons(gate);
    const forms::TabPages& pages = controls.pages;
    gate.Connect(pages.logs->ui().LogTestRepeat, &QCheckBox::toggled, this, &DeviceCommands::LogTestRepeatClick);
    gate.Connect(pages.debug->ui().SendCommand, &QLineEdit::returnPressed, this,
                 &DeviceCommands::SendCommandKeyPress);
    gate.Connect(&controls.serialNumber, &QLineEdit::returnPressed, this, &DeviceCommands::SerialNumKeyPress);
    gate.Connect(pages.cas->ui().ClearFlash, &QPushButton::clicked, this, &DeviceCommands::ClearFlashClick);
}

// Each button sends its line and waits for nothing; the answer reaches the Output pane.
void DeviceCommands::ConnectOneLineButtons(common::ActionGate& gate)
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
    // Each lambda owns a std::string copy of its line, made once when it is connected.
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
    // Button lines end in "\n", console lines in "\r"; an empty box sends "\r" alone.
    Send(common::ToUnit(controls_.pages.debug->ui().SendCommand->text()) + "\r");
}

void DeviceCommands::SerialNumKeyPress()
{
    QLineEdit& box = controls_.serialNumber;
    const std::string typed = common::ToUnit(box.text());
    const auto command = SerialNumberCommand(typed);
    // An unusable number sends nothing and leaves the box enabled, so it can be corrected and sent
    // again.
    if (!command) {
        common::ShowErrorBox(box.window(), common::FromUnit(InvalidIntegerMessage(typed)));
        return;
    }
    Send(*command);
    // Nothing here enables the box again, so a number goes out from it once.
    box.setEnabled(false);
}

void DeviceCommands::ClearFlashClick()
{
    // The request takes the box text and the access flags at the click and is captured by value,
    // so the transaction reads neither the box nor access_.
    const FlashClearRequest request{SerialNumberToRestore(common::ToUnit(controls_.serialNumber.text())),
                                    access_.fullAccess, access_.debugAccess};
    // The sequence holds nothing of this object, so it never outlives what it uses.
    runner_.RunTransaction([window = controls_.serialNumber.window(), &runner = runner_,
                            request](link::Link& link, link::ConnectView& view) {
        // Only a rejection is reported; any other end of ClearFlash shows nothing here, and the
        // error box is raised through RunOnWindow rather than from the transaction itself.
        if (ClearFlash(link, view, request) == FlashClearEnd::Rejected)
            runner.RunOnWindow([window] {
                common::ShowErrorBox(window, tr("The unit rejected the flash clear."), tr("Clear Flash"));
            });
    });
}

}  // namespace qz5::services
