/*
 * Builds the application's subsystems around the main window and its link controller. An adapter
 * presents the window to the controller. MakeLinkController creates the controller with a
 * replaceable port opener and clock, and routes the window's commands and settings queries through
 * it. The other functions take controls and pages through WindowParts and connect controller
 * signals to the subsystems that use them. Every function after MakeLinkController except
 * AttachProgramMenu takes the controller or its link, so the controller must be made first.
 */
#include "app/Subsystems.h"

#include <QPointer>

#include "common/widgets/ActionGate.h"
#include "app/TForm1.h"
#include "app/WindowParts.h"
#include "config/widgets/BackupMenu.h"
#include "config/widgets/ConfigurationReport.h"
#include "config/widgets/SettingsControls.h"
#include "firmware/widgets/ProgramMenu.h"
#include "forms/TabPages.h"
#include "link/widgets/FindUnitWindow.h"
#include "link/widgets/LinkController.h"
#include "link/widgets/SessionLogMenu.h"
#include "services/widgets/DeviceServices.h"
#include "services/widgets/SpeedPlotWindow.h"
#include "ui_TForm1.h"

namespace qz5::app {

namespace {

// The main window as the link controller sees it. A child of the window, it lives as long.
class WindowAroundLink : public QObject, public link::ConnectionLook, public link::ReportWindow {
public:
    // Parented to the window, so Qt deletes it with the window; nothing else holds or frees it.
    explicit WindowAroundLink(TForm1& window) : QObject(&window), window_(window) {}

    bool Connected() const override { return window_.Connected(); }
    void SetConnected(bool connected) override { window_.SetConnected(connected); }
    void SetConnectedControls(bool on) override { window_.SetConnectedControls(on); }
    void SetStatusText(const QString& text) override { window_.SetStatusText(text); }

    void ApplyReportPair(const std::string& key, const std::string& value) override
    {
        // The window's ConfigurationReport may pass pages that a report value offers back to the
        // window through OfferReportedPages.
        window_.Report().Apply(key, value);
    }
    void ShowCopyright(const QString& line) override { WindowParts::Pages(window_).id->ui().Copyright->setText(line); }
    // Unrecognised report lines are shown only when the access level grants debug access.
    bool ShowsUnrecognisedLines() const override { return window_.Access().debugAccess; }
    // Resets the reported pages to their empty value; SetReportedPages then re-runs which tabs
    // show.
    void HideReportedPages() override { window_.SetReportedPages({}); }

private:
    TForm1& window_;
};

}  // namespace

link::LinkControls LinkControlsOf(const TForm1& window)
{
    const Ui::TForm1& controls = WindowParts::Controls(window);
    const forms::TabPages& pages = WindowParts::Pages(window);
    // The braced values must follow the field order of link::LinkControls; SelectedSerial and
    // LogTestRepeat come from the Master and Logs pages.
    return {controls.Port,
            controls.Baud,
            controls.Connect,
            controls.RegetInfo,
            controls.QuickCon,
            pages.master->ui().SelectedSerial,
            pages.logs->ui().LogTestRepeat,
            controls.Status};
}

// openPort is moved into the controller, so the caller's opener is left moved-from.
std::unique_ptr<link::LinkController> MakeLinkController(TForm1& window, link::PortOpener openPort,
                                                         link::Clock& clock)
{
    auto* around = new WindowAroundLink(window);
    // The one adapter fills both the ConnectionLook and the ReportWindow parameter.
    auto controller = std::make_unique<link::LinkController>(LinkControlsOf(window), window.Output(), window.Gate(),
                                                             *around, *around, std::move(openPort), clock);
    // The window outlives the controller: once it has gone, nothing is sent and no query runs.
    const QPointer<link::LinkController> link(controller.get());
    // Qt clears the captured QPointer when the controller, a QObject, is deleted, which is what
    // lets this check drop the command.
    window.SetCommandSender([link](const std::string& line) {
        if (link)
            link->link().SendDeviceCommand(line);
    });
    // Settings queries run as whole transactions on the controller's runner rather than as single
    // lines on the link.
    window.UnitSettings().SetQueryRunner([link](const config::SettingsControls::QueryJob& job) {
        if (link)
            link->Runner().RunTransaction(job);
    });
    return controller;
}

link::SessionLogMenu* AttachSessionLogMenu(TForm1& window, link::Link& link)
{
    const Ui::TForm1& controls = WindowParts::Controls(window);
    return new link::SessionLogMenu(window, *controls.F1, *controls.SaveSessionLog1, link);
}

link::FindUnitWindow* AttachFindUnitWindow(TForm1& window, link::LinkController& controller)
{
    const Ui::TForm1& controls = WindowParts::Controls(window);
    // Both File menu windows hang on F1. The session log menu needs only the link, while this
    // window takes the whole controller, its own copy of the link controls and the gate.
    return new link::FindUnitWindow(window, *controls.F1, *controls.SaveConfiguration1, LinkControlsOf(window),
                                    window.Gate(), controller);
}

std::unique_ptr<services::DeviceServices> MakeDeviceServices(TForm1& window, link::LinkController& controller)
{
    const Ui::TForm1& controls = WindowParts::Controls(window);
    // Gets the Start, Stop and SerialNum controls and every tab page, and reaches the unit both
    // through the link and through the runner.
    return std::make_unique<services::DeviceServices>(
        services::DeviceCommandControls{*controls.Start, *controls.Stop, *controls.SerialNum,
                                        WindowParts::Pages(window)},
        window.Gate(), window.Output(), window.Access(), controller.link(), controller.Runner());
}

config::BackupMenu* AttachBackupMenu(TForm1& window, link::LinkController& controller)
{
    const Ui::TForm1& controls = WindowParts::Controls(window);
    // The lambdas capture the window by reference, so the menu reads the connection state and page
    // access each time it asks, not a snapshot; the window must outlive the menu.
    auto* menu = new config::BackupMenu(
        {window, *controls.SaveConfiguration1, *controls.LoadConfiguration1, window.UnitSettings(), window.Output(),
         [&window] { return window.Connected(); },
         [&window](std::string_view page) { return window.PageAllowed(page); }},
        controller.Runner());
    // With the menu as receiver, Qt drops this connection when either the controller or the menu
    // is deleted.
    QObject::connect(&controller, &link::LinkController::ReportRead, menu, &config::BackupMenu::ReportRead);
    return menu;
}

services::SpeedPlotWindow* AttachSpeedPlot(TForm1& window, link::LinkController& controller)
{
    // The plot gets the SpeedPlot1 menu entry and the General page's controls.
    auto* plot = services::AttachSpeedPlot(window, *WindowParts::Controls(window).SpeedPlot1,
                                           WindowParts::Pages(window).general->ui());
    // Each batch of lines the controller receives goes to the plot's AddLines.
    QObject::connect(&controller, &link::LinkController::LinesReceived, plot, &services::SpeedPlotWindow::AddLines);
    return plot;
}

void AttachProgramMenu(TForm1& window, firmware::TProgramForm& programWindow)
{
    const Ui::TForm1& controls = WindowParts::Controls(window);
    // Connected is read through a lambda on each call, so the program menu sees the link state of
    // the moment.
    firmware::AttachProgramMenu(
        {*controls.Program1, *controls.Port, *controls.Connect, [&window] { return window.Connected(); }},
        programWindow);
}

}  // namespace qz5::app
