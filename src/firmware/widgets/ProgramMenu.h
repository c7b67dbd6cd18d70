#pragma once

#include <functional>

class QAction;
class QComboBox;
class QPushButton;

namespace qz5::firmware {

class TProgramForm;

// The main window's controls that the programming window uses.
struct ProgramMenuControls {
    QAction& program;  // Program (Ctrl+P)
    QComboBox& port;
    QPushButton& connect;
    std::function<bool()> connected;  // whether the main window has a link open
};

// Program > (Ctrl+P) of the main window: a connected main window is disconnected by pressing its
// Connect button, so that the download can open the port; then the programming window is shown,
// and Connect stays disabled while it is.
void AttachProgramMenu(const ProgramMenuControls& controls, TProgramForm& programWindow);

}  // namespace qz5::firmware
