#pragma once

// The shell's wiring, done once for main.cpp, the tests and the benchmarks: the link controller is
// made from the main window's link controls, then each subsystem is made with only the parts of the
// window it uses and only the part of the link it uses (the link for what it sends, the transaction
// runner for what it runs), so that its constructor shows what it depends on and no subsystem
// includes the window. Only this wiring reaches the window's controls and pages.

#include <memory>

#include "link/Clock.h"
#include "link/Port.h"

class TForm1;
namespace qz5::config {
class BackupMenu;
}
namespace qz5::firmware {
class TProgramForm;
}
namespace qz5::link {
class FindUnitWindow;
class Link;
class LinkController;
class SessionLogMenu;
struct LinkControls;
}  // namespace qz5::link
namespace qz5::services {
struct DeviceServices;
class SpeedPlotWindow;
}  // namespace qz5::services

namespace qz5::app {

// The main window's controls that the link works.
link::LinkControls LinkControlsOf(const TForm1& window);

// The link controller of the main window, made from the window's link controls, its Output pane,
// its gate and the window around them. While it lives, the window's command sender and the queries
// of its settings controls go through it. Its link opens ports through `openPort` and pauses on
// `clock` (a test's scripted unit and clock).
std::unique_ptr<link::LinkController> MakeLinkController(TForm1& window,
                                                         link::PortOpener openPort = link::SerialPortOpener(),
                                                         link::Clock& clock = link::SteadyClock());

// The File menu's link entries, owned by the window.
link::SessionLogMenu* AttachSessionLogMenu(TForm1& window, link::Link& link);
link::FindUnitWindow* AttachFindUnitWindow(TForm1& window, link::LinkController& controller);

// The clock, the unit commands, the console and the serial-number list; made after the link
// controller and gone before it.
std::unique_ptr<services::DeviceServices> MakeDeviceServices(TForm1& window, link::LinkController& controller);
// File > Save and Load Configuration, owned by the window: they run through the controller's runner
// and hear of every report it reads.
config::BackupMenu* AttachBackupMenu(TForm1& window, link::LinkController& controller);
// View > Speed Plot, owned by the window; it plots the lines the controller receives.
services::SpeedPlotWindow* AttachSpeedPlot(TForm1& window, link::LinkController& controller);
// Program (Ctrl+P) and the programming window's hold on Port and Connect.
void AttachProgramMenu(TForm1& window, firmware::TProgramForm& programWindow);

}  // namespace qz5::app
