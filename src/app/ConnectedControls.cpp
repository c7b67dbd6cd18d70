/*
 * Builds the list that TForm1::SetConnectedControls walks to switch controls when the link opens
 * or closes. A fixed set of main-window and tab-page controls comes first, each tagged with when
 * it is usable. Then every widget of each setting binding marked usable while connected is
 * appended. The window builds this once, after its pages and settings controls exist, because
 * every pointer is taken from them here.
 */
#include "app/ConnectedControls.h"

#include "config/SettingBindings.h"
#include "config/widgets/SettingsControls.h"
#include "forms/TabPages.h"
#include "ui_TForm1.h"

namespace qz5::app {

namespace {

// Short names keep the list readable: kOn follows the link, kOff the reverse.
constexpr UsableWhile kOn = UsableWhile::Connected;
constexpr UsableWhile kOff = UsableWhile::Disconnected;

}  // namespace

std::vector<ConnectedControl> ConnectedControls(const Ui::TForm1& window, const forms::TabPages& pages,
                                                const config::SettingsControls& settings)
{
    const Ui::TimeDatePage& clock = pages.timeDate->ui();
    const Ui::LogsPage& logs = pages.logs->ui();
    const Ui::MasterPage& master = pages.master->ui();
    // Only Port and Baud are kOff, so they alone are enabled while disconnected and disabled while
    // connected; every other entry does the reverse.
    std::vector<ConnectedControl> all = {
        {window.OK, kOn}, {window.Defaults, kOn}, {window.Reboot, kOn}, {window.Port, kOff},
        {window.Baud, kOff}, {clock.GetDate, kOn}, {clock.GetPCDate, kOn}, {clock.SetDate, kOn},
        {window.Radar_Label, kOn}, {pages.debug->ui().ViewConfig, kOn}, {window.Start, kOn},
        {window.Stop, kOn}, {logs.LogStatus, kOn}, {logs.LogTest, kOn}, {logs.LogTestRepeat, kOn},
        {logs.LogGet, kOn}, {logs.LogReset, kOn}, {pages.cas->ui().GetID, kOn}, {window.RegetInfo, kOn},
        {pages.tlx->ui().Calibrate, kOn}, {pages.cas->ui().ClearFlash, kOn}, {clock.TimeBut, kOn},
        {master.SelectedSerial, kOn}, {master.SerialNumEntry, kOn}, {master.SerialNumList, kOn},
        {master.AddSerialNum, kOn}, {master.DeleteSelected, kOn},
    };
    for (const config::SettingBinding& binding : config::SettingBindings()) {
        if (binding.usableWhileConnected) {
            // A binding can own several widgets, and each gets its own entry, so a binding with
            // two controls adds two entries.
            for (QWidget* control : settings.ControlsOf(binding))
                all.push_back({control, kOn});
        }
    }
    return all;
}

}  // namespace qz5::app
