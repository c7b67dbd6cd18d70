#pragma once

#include <span>
#include <string_view>

namespace qz5::app {

// Whether a control of the main window is usable while a link is open or while none is.
enum class UsableWhile { Connected, Disconnected };

struct ConnectedControl {
    std::string_view name;  // the control's objectName
    UsableWhile usableWhile;
};

// Every control whose enabled state follows the link, in the order it is switched. Controls not
// listed keep the state their form gives them.
std::span<const ConnectedControl> ConnectedControls();

}  // namespace qz5::app
