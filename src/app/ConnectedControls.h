#pragma once

#include <vector>

class QWidget;
namespace Ui {
class TForm1;
}
namespace qz5::config {
class SettingsControls;
}
namespace qz5::forms {
struct TabPages;
}

namespace qz5::app {

// Whether a control of the main window is usable while a link is open or while none is.
enum class UsableWhile { Connected, Disconnected };

struct ConnectedControl {
    QWidget* control;
    UsableWhile usableWhile;
};

// Every control whose enabled state follows the link, in the order it is switched: the controls of
// the link, the device services and the unit's buttons, then every setting that the binding table
// lets the user change while connected. Controls not listed keep the state their form gives them.
std::vector<ConnectedControl> ConnectedControls(const Ui::TForm1& window, const forms::TabPages& pages,
                                                const config::SettingsControls& settings);

}  // namespace qz5::app
