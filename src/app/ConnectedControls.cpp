#include "app/ConnectedControls.h"

#include <iterator>
#include <vector>

#include "config/SettingBindings.h"

namespace qz5::app {

namespace {

// Short names keep the table readable: kOn follows the link, kOff the reverse.
constexpr UsableWhile kOn = UsableWhile::Connected;
constexpr UsableWhile kOff = UsableWhile::Disconnected;

// The controls of the link, the device services and the unit's buttons, in the order they are
// switched.
constexpr ConnectedControl kConnectedControls[] = {
    {"OK", kOn}, {"Defaults", kOn}, {"Reboot", kOn}, {"Port", kOff}, {"Baud", kOff}, {"GetDate", kOn},
    {"GetPCDate", kOn}, {"SetDate", kOn}, {"Radar_Label", kOn}, {"ViewConfig", kOn}, {"Start", kOn},
    {"Stop", kOn}, {"LogStatus", kOn}, {"LogTest", kOn}, {"LogTestRepeat", kOn}, {"LogGet", kOn},
    {"LogReset", kOn}, {"GetID", kOn}, {"RegetInfo", kOn}, {"Calibrate", kOn}, {"ClearFlash", kOn},
    {"TimeBut", kOn}, {"SelectedSerial", kOn}, {"SerialNumEntry", kOn}, {"SerialNumList", kOn},
    {"AddSerialNum", kOn}, {"DeleteSelected", kOn},
};

// The buttons and other controls above, then every setting that the binding table lets the user
// change while connected.
std::vector<ConnectedControl> AllConnectedControls()
{
    std::vector<ConnectedControl> all(std::begin(kConnectedControls), std::end(kConnectedControls));
    for (const config::SettingBinding& binding : config::SettingBindings()) {
        if (!binding.usableWhileConnected)
            continue;
        for (const config::RadioChoice& choice : binding.choices)
            all.push_back({choice.control, kOn});
        for (std::string_view control : binding.controls)
            all.push_back({control, kOn});
    }
    return all;
}

}  // namespace

std::span<const ConnectedControl> ConnectedControls()
{
    static const std::vector<ConnectedControl> all = AllConnectedControls();
    return all;
}

}  // namespace qz5::app
