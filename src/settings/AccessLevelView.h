#pragma once

#include "settings/AccessLevels.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QWidget;

namespace qz5::settings {

// The controls of the main window that the access level shows and hides.
struct AccessControls {
    QCheckBox& quickCon;
    QWidget& passwordLabel;  // pwd
    QLineEdit& password;     // holds the stored form of the code
    QAction& program;        // Program1
};

// Shows QuickCon and the password field for the level that the text of the `password` edit
// selects, and returns that level's flags (which also decide the pages, see PageAllowed). Hides
// QuickCon (unticked) first; never hides pwd, password or Program1.
AccessFlags ApplyAccessLevel(const AccessControls& controls, const AccessCodes& codes);

}  // namespace qz5::settings
