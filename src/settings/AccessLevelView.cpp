#include "settings/AccessLevelView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

namespace qz5::settings {

namespace {

// The engineering tabs and the flag that shows each of them.
struct TabRule {
    const char* page;
    bool AccessFlags::*flag;
};

constexpr TabRule kEngineeringTabs[] = {
    {"Tab_Master", &AccessFlags::fullAccess},
    {"Tab_Logs", &AccessFlags::fullAccess},
    {"Tab_Debug", &AccessFlags::debugAccess},
    {"Tab_CAS", &AccessFlags::casAccess},
};

template <typename T>
T* Child(QWidget* mainWindow, const char* name)
{
    return mainWindow->findChild<T*>(QLatin1String(name));
}

void SetTabVisible(QWidget* mainWindow, const char* page, bool visible)
{
    auto* tabs = Child<QTabWidget>(mainWindow, "PageControl1");
    auto* pageWidget = Child<QWidget>(mainWindow, page);
    if (tabs && pageWidget)
        tabs->setTabVisible(tabs->indexOf(pageWidget), visible);
}

void SetWidgetVisible(QWidget* mainWindow, const char* name, bool visible)
{
    if (auto* widget = Child<QWidget>(mainWindow, name))
        widget->setVisible(visible);
}

void ResetToNoLevel(QWidget* mainWindow)
{
    for (const TabRule& rule : kEngineeringTabs)
        SetTabVisible(mainWindow, rule.page, false);
    SetTabVisible(mainWindow, "Tab_ID", true);
    if (auto* quickCon = Child<QCheckBox>(mainWindow, "QuickCon")) {
        quickCon->setVisible(false);
        quickCon->setChecked(false);
    }
}

void ShowWhatTheFlagsAllow(QWidget* mainWindow, const AccessFlags& flags)
{
    for (const TabRule& rule : kEngineeringTabs) {
        if (flags.*rule.flag)
            SetTabVisible(mainWindow, rule.page, true);
    }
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
