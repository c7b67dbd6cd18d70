#include "settings/AccessLevelView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace qz5::settings {

namespace {

template <typename T>
T* Child(QWidget* mainWindow, const char* name)
{
    return mainWindow->findChild<T*>(QLatin1String(name));
}

void SetWidgetVisible(QWidget* mainWindow, const char* name, bool visible)
{
    if (auto* widget = Child<QWidget>(mainWindow, name))
        widget->setVisible(visible);
}

void ResetToNoLevel(QWidget* mainWindow)
{
    if (auto* quickCon = Child<QCheckBox>(mainWindow, "QuickCon")) {
        quickCon->setVisible(false);
        quickCon->setChecked(false);
    }
}

void ShowWhatTheFlagsAllow(QWidget* mainWindow, const AccessFlags& flags)
{
    if (flags.fullAccess)
        SetWidgetVisible(mainWindow, "QuickCon", true);
    if (flags.casAccess) {
        if (auto* program = mainWindow->findChild<QAction*>(QStringLiteral("Program1")))
            program->setVisible(true);
    }
    // Once shown, the password field stays until the program ends, whatever a later level says.
    if (flags.showPassword) {
        SetWidgetVisible(mainWindow, "pwd", true);
        SetWidgetVisible(mainWindow, "password", true);
    }
}

}  // namespace

AccessFlags ApplyAccessLevel(QWidget* mainWindow, const AccessCodes& codes)
{
    ResetToNoLevel(mainWindow);
    const auto* password = Child<QLineEdit>(mainWindow, "password");
    const auto level = password ? codes.LevelOfStoredValue(password->text().toStdString())
                                : std::nullopt;
    const AccessFlags flags = FlagsForLevel(level);
    ShowWhatTheFlagsAllow(mainWindow, flags);
    return flags;
}

}  // namespace qz5::settings
