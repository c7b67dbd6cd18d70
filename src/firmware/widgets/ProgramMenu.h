#pragma once

class TForm1;

namespace qz5::link {
class LinkController;
}

namespace qz5::firmware {

class TProgramForm;

// Program > (Ctrl+P) of the main window: a connected main window is disconnected the way its
// Connect button does it, so that the download can open the port; then the programming window is
// shown, and Connect stays disabled while it is.
void AttachProgramMenu(TForm1& mainWindow, link::LinkController& link, TProgramForm& programWindow);

}  // namespace qz5::firmware
