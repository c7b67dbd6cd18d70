/*
 * Builds the main window's four device services from one set of controls and the shared gate, link
 * and runner.
 */
#include "services/widgets/DeviceServices.h"

#include "forms/TabPages.h"

namespace qz5::services {

// The console history and DeviceCommands both attach to the debug page's SendCommand box.
DeviceServices::DeviceServices(const DeviceCommandControls& controls, common::ActionGate& gate, common::OutputPane& output,
                               const settings::AccessFlags& access, link::Link& link,
                               link::TransactionRunner& runner)
    : clock(*controls.pages.timeDate, gate, output, link, runner),
      commands(controls, gate, access, link, runner),
      console(*controls.pages.debug->ui().SendCommand),
      serials(controls.pages.master->ui(), gate)
{
}

}  // namespace qz5::services
