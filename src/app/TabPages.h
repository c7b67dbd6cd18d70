#pragma once

class QTabWidget;

namespace qz5::app {

// Creates the main window's tab pages from their forms and adds them in tab order, each under
// its form's title.
void AddTabPages(QTabWidget* tabs);

}  // namespace qz5::app
