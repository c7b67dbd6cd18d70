#include "app/Subsystems.h"

#include "app/ActionGate.h"
#include "app/TForm1.h"
#include "config/widgets/BackupMenu.h"
#include "firmware/widgets/ProgramMenu.h"
#include "forms/TabPages.h"
#include "services/widgets/DeviceServices.h"
#include "services/widgets/SpeedPlotWindow.h"
#include "ui_TForm1.h"

namespace qz5::app {

std::unique_ptr<services::DeviceServices> MakeDeviceServices(TForm1& window, link::LinkController& link)
{
    const Ui::TForm1& controls = window.Controls();
    return std::make_unique<services::DeviceServices>(
        services::DeviceCommandControls{*controls.Start, *controls.Stop, *controls.SerialNum, window.Pages()},
        window.Gate(), window.Output(), window.Access(), link);
}

config::BackupMenu* AttachBackupMenu(TForm1& window, link::LinkController& link)
{
    const Ui::TForm1& controls = window.Controls();
    return new config::BackupMenu(
        {window, *controls.SaveConfiguration1, *controls.LoadConfiguration1, window.UnitSettings(), window.Output(),
         [&window] { return window.Connected(); },
         [&window](std::string_view page) { return window.PageAllowed(page); }},
        link);
}

services::SpeedPlotWindow* AttachSpeedPlot(TForm1& window, link::LinkController& link)
{
    return services::AttachSpeedPlot(window, *window.Controls().SpeedPlot1, window.Pages().general->ui(), link);
}

void AttachProgramMenu(TForm1& window, link::LinkController& link, firmware::TProgramForm& programWindow)
{
    const Ui::TForm1& controls = window.Controls();
    firmware::AttachProgramMenu(
        {*controls.Program1, *controls.Port, *controls.Connect, [&window] { return window.Connected(); }}, link,
        programWindow);
}

}  // namespace qz5::app
