#pragma once

// The shell's wiring: each subsystem of the main window is made with only the parts of the window
// it uses, so that its constructor shows what it depends on and no subsystem includes the window.

#include <memory>

class TForm1;
namespace qz5::config {
class BackupMenu;
}
namespace qz5::firmware {
class TProgramForm;
}
namespace qz5::link {
class LinkController;
}
namespace qz5::services {
struct DeviceServices;
class SpeedPlotWindow;
}

namespace qz5::app {

// The clock, the unit commands, the console and the serial-number list; made after the link
// controller and gone before it.
std::unique_ptr<services::DeviceServices> MakeDeviceServices(TForm1& window, link::LinkController& link);
// File > Save and Load Configuration; owned by the window.
config::BackupMenu* AttachBackupMenu(TForm1& window, link::LinkController& link);
// View > Speed Plot; owned by the window.
services::SpeedPlotWindow* AttachSpeedPlot(TForm1& window, link::LinkController& link);
// Program (Ctrl+P) and the programming window's hold on Port and Connect.
void AttachProgramMenu(TForm1& window, link::LinkController& link, firmware::TProgramForm& programWindow);

}  // namespace qz5::app
