#include "settings/AccessLevelView.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace qz5::settings {

namespace {

void ShowWhatTheFlagsAllow(const AccessControls& controls, const AccessFlags& flags)
{
    if (flags.fullAccess)
        controls.quickCon.setVisible(true);
    if (flags.casAccess)
        controls.program.setVisible(true);
    // Once shown, the password field stays until the program ends, whatever a later level says.
    if (flags.showPassword) {
        controls.passwordLabel.setVisible(true);
        controls.password.setVisible(true);
    }
}

}  // namespace

AccessFlags ApplyAccessLevel(const AccessControls& controls, const AccessCodes& codes)
{
    controls.quickCon.setVisible(false);
    controls.quickCon.setChecked(false);
    const AccessFlags flags = FlagsForLevel(codes.LevelOfStoredValue(controls.password.text().toStdString()));
    ShowWhatTheFlagsAllow(controls, flags);
    return flags;
}

}  // namespace qz5::settings
