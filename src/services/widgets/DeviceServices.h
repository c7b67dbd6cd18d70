#pragma once

#include "services/widgets/ClockPage.h"
#include "services/widgets/ConsoleHistory.h"
#include "services/widgets/DeviceCommands.h"
#include "services/widgets/SerialNumberList.h"

namespace qz5::services {

// The device services of the main window: the clock, the log and other unit commands, the
// console with its history, the flash clear and the serial-number list. Made after the link and its
// transaction runner, and gone before them.
struct DeviceServices {
    DeviceServices(const DeviceCommandControls& controls, common::ActionGate& gate, common::OutputPane& output,
                   const settings::AccessFlags& access, link::Link& link, link::TransactionRunner& runner);

    ClockPage clock;
    DeviceCommands commands;
    ConsoleHistory console;
    SerialNumberList serials;
};

}  // namespace qz5::services
