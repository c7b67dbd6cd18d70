#pragma once

#include "settings/AccessLevels.h"

class QWidget;

namespace qz5::settings {

// Shows QuickCon and the password field for the level that the text of the main window's
// `password` edit selects, and returns that level's flags (which also decide the pages, see
// PageAllowed). Hides QuickCon (unticked) first; never hides pwd, password or Program1.
AccessFlags ApplyAccessLevel(QWidget* mainWindow, const AccessCodes& codes);

}  // namespace qz5::settings
