/*
 * Wires the main window to the link controller. A small adapter presents the window to the
 * controller for connection state, status text and configuration reports. MakeLinkController
 * creates the controller and routes the window's commands and settings queries through it. The
 * attach functions then build the File menu entries that need the controller or its link, so the
 * controller must be made first. Each routed call checks that the controller still exists before
 * forwarding.
 */
#include "app/LinkWiring.h"

#include <QPointer>

#include "app/TForm1.h"
#include "app/TabPages.h"
#include "config/widgets/BackupMenu.h"
#include "config/widgets/ConfigurationReport.h"
#include "config/widgets/SettingsControls.h"
#include "link/widgets/FindUnitWindow.h"
#include "link/widgets/LinkController.h"
#include "link/widgets/SessionLogMenu.h"
#include "ui_TForm1.h"

namespace qz5::app {

namespace {

// The main window as the link controller sees it. A child of the window, it lives as long.
class WindowAroundLink : public QObject, public link::ConnectionLook, public link::ReportWindow {
public:
    // QObject(&window) makes the window its parent, so Qt deletes this adapter with the window;
    // MakeLinkController allocates it with new and keeps no other owner.
    explicit WindowAroundLink(TForm1& window) : QObject(&window), window_(window) {}

    bool Connected() const override { return window_.Connected(); }
    void SetConnected(bool connected) override { window_.SetConnected(connected); }
    void SetConnectedControls(bool on) override { window_.SetConnectedControls(on); }
    void SetStatusText(const QString& text) override { window_.SetStatusText(text); }

    void ApplyReportPair(const std::string& key, const std::string& value) override
    {
        config::ApplyConfigurationReport(window_, key, value);
    }
    void ShowCopyright(const QString& line) override { window_.Pages().id->ui().Copyright->setText(line); }
    // Unrecognised report lines are shown only when the access level grants debug access.
    bool ShowsUnrecognisedLines() const override { return window_.Access().debugAccess; }
    // Resets the reported pages to their empty value; SetReportedPages then re-applies which tabs
    // show.
    void HideReportedPages() override { window_.SetReportedPages({}); }

private:
    TForm1& window_;
};

}  // namespace

link::LinkControls LinkControlsOf(const TForm1& window)
{
    const Ui::TForm1& controls = window.Controls();
    // The braced values must follow the field order of link::LinkControls; the serial choice and
    // the repeat-test box come from the Master and Logs pages, not the main form.
    return {controls.Port,
            controls.Baud,
            controls.Connect,
            controls.RegetInfo,
            controls.QuickCon,
            window.Pages().master->ui().SelectedSerial,
            window.Pages().logs->ui().LogTestRepeat,
            controls.Status};
}

std::unique_ptr<link::LinkController> MakeLinkController(TForm1& window)
{
    auto* around = new WindowAroundLink(window);
    // The one adapter fills both the ConnectionLook and the ReportWindow parameter.
    auto controller = std::make_unique<link::LinkController>(LinkControlsOf(window), window.Output(), window.Gate(),
                                                             *around, *around);
    // The window outlives the controller: once it has gone, nothing is sent and no query runs.
    const QPointer<link::LinkController> link(controller.get());
    // The check works because Qt clears a QPointer when its QObject, here the controller, is
    // deleted; a raw pointer captured instead would dangle.
    window.SetCommandSender([link](const std::string& line) {
        if (link)
            link->link().SendDeviceCommand(line);
    });
    // Settings queries run as whole transactions on the controller's runner, not as single lines
    // on the link.
    window.Settings().SetQueryRunner([link](const config::SettingsControls::QueryJob& job) {
        if (link)
            link->Runner().RunTransaction(job);
    });
    return controller;
}

link::SessionLogMenu* AttachSessionLogMenu(TForm1& window, link::Link& link)
{
    return new link::SessionLogMenu(window, *window.Controls().F1, *window.Controls().SaveSessionLog1, link);
}

link::FindUnitWindow* AttachFindUnitWindow(TForm1& window, link::LinkController& controller)
{
    // The find-unit window gets its own copy of the link controls and the window's gate, beside
    // the whole controller.
    return new link::FindUnitWindow(window, *window.Controls().F1, *window.Controls().SaveConfiguration1,
                                    LinkControlsOf(window), window.Gate(), controller);
}

config::BackupMenu* AttachBackupMenu(TForm1& window, link::LinkController& controller)
{
    auto* menu = new config::BackupMenu(window, controller.Runner());
    // With the menu as receiver, Qt drops this connection when either the controller or the menu
    // is deleted.
    QObject::connect(&controller, &link::LinkController::ReportRead, menu, &config::BackupMenu::ReportRead);
    return menu;
}

}  // namespace qz5::app
