#pragma once

#include <QLineEdit>

#include "app/ControlLookup.h"
#include "app/TForm1.h"
#include "services/widgets/ClockPage.h"
#include "services/widgets/ConsoleHistory.h"
#include "services/widgets/DeviceCommands.h"
#include "services/widgets/SerialNumberList.h"

namespace qz5::services {

// The device services of the main window: the clock, the log and other unit commands, the
// console, the flash clear and the serial-number list. Made after the link controller and gone
// before it.
struct DeviceServices {
    DeviceServices(TForm1& form, link::LinkController& link)
        : clock(form, link), commands(form, link), serials(form)
    {
        new ConsoleHistory(*app::FindControl<QLineEdit>(form, "SendCommand"));
    }

    ClockPage clock;
    DeviceCommands commands;
    SerialNumberList serials;
};

}  // namespace qz5::services
