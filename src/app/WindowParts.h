#pragma once

// The main window's own controls and its pages, through their generated forms. Only the shell's
// wiring (app/Subsystems) and the window's own tests reach them; every subsystem gets its parts.

#include "app/TForm1.h"

namespace qz5::app {

struct WindowParts {
    static const Ui::TForm1& Controls(const TForm1& window) { return *window.ui_; }
    static const forms::TabPages& Pages(const TForm1& window) { return *window.tabPages_; }
};

}  // namespace qz5::app
