#pragma once

#include "settings/AccessLevels.h"

class QWidget;

namespace qz5::settings {

// Shows the main window's engineering tabs, QuickCon and the password field for the level that the
// text of its `password` edit selects, and returns that level's flags. Hides Tab_Debug, Tab_Master,
// Tab_CAS, Tab_Logs and QuickCon (unticked) first; never hides pwd, password or Program1.
AccessFlags ApplyAccessLevel(QWidget* mainWindow, const AccessCodes& codes);

}  // namespace qz5::settings
