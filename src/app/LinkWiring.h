#pragma once

#include <memory>

class TForm1;

namespace qz5::config {
class BackupMenu;
}

namespace qz5::link {
class FindUnitWindow;
class Link;
class LinkController;
class SessionLogMenu;
struct LinkControls;
}  // namespace qz5::link

namespace qz5::app {

// The main window's controls that the link works.
link::LinkControls LinkControlsOf(const TForm1& window);

// The link controller of the main window, made from the window's link controls, its Output pane,
// its gate and the window around them. While it lives, the window's command sender and the queries
// of its settings controls go through it.
std::unique_ptr<link::LinkController> MakeLinkController(TForm1& window);

// The File menu's link entries, owned by the window.
link::SessionLogMenu* AttachSessionLogMenu(TForm1& window, link::Link& link);
link::FindUnitWindow* AttachFindUnitWindow(TForm1& window, link::LinkController& controller);

// The File menu's backup entries, owned by the window: they run through the controller's runner and
// hear of every report it reads.
config::BackupMenu* AttachBackupMenu(TForm1& window, link::LinkController& controller);

}  // namespace qz5::app
