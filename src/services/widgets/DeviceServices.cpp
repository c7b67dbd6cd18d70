#include "services/widgets/DeviceServices.h"

#include "forms/TabPages.h"

namespace qz5::services {

DeviceServices::DeviceServices(const DeviceCommandControls& controls, app::ActionGate& gate, app::OutputPane& output,
                               const settings::AccessFlags& access, link::LinkController& link)
    : clock(*controls.pages.timeDate, gate, output, link),
      commands(controls, gate, access, link),
      console(*controls.pages.debug->ui().SendCommand),
      serials(controls.pages.master->ui(), gate)
{
}

}  // namespace qz5::services
