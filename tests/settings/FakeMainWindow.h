#pragma once

// The parts of the main window that the access level shows and hides, under their names.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/AccessLevelView.h"
#include "settings/AccessLevels.h"
#include "settings/PageAccess.h"

namespace qz5::settings::testing {

class FakeMainWindow : public QMainWindow {
public:
    FakeMainWindow()
    {
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        tabs = new QTabWidget(central);
        tabs->setObjectName(QStringLiteral("PageControl1"));
        // Tab_ID must stay last, because the constructor hides the final tab by its index.
        for (const char* page : {"Tab_General", "Tab_TLX", "Tab_TimeDate", "Tab_Logs", "Tab_Master",
                                 "Tab_CAS", "Tab_Debug", "Tab_ID"}) {
            auto* widget = new QWidget(tabs);
            widget->setObjectName(QLatin1String(page));
            tabs->addTab(widget, QLatin1String(page));
        }
        quickCon = new QCheckBox(QStringLiteral("QuickCon"), central);
        quickCon->setObjectName(QStringLiteral("QuickCon"));
        pwd = new QLabel(QStringLiteral("Pwd:"), central);
        pwd->setObjectName(QStringLiteral("pwd"));
        password = new QLineEdit(QStringLiteral("password"), central);
        password->setObjectName(QStringLiteral("password"));
        password->setReadOnly(true);
        for (QWidget* widget : {static_cast<QWidget*>(tabs), static_cast<QWidget*>(quickCon),
                                static_cast<QWidget*>(pwd), static_cast<QWidget*>(password)})
            layout->addWidget(widget);
        setCentralWidget(central);
        program = menuBar()->addAction(QStringLiteral("&Program"));
        program->setObjectName(QStringLiteral("Program1"));
        for (QWidget* hidden : {static_cast<QWidget*>(quickCon), static_cast<QWidget*>(pwd),
                                static_cast<QWidget*>(password)})
            hidden->hide();
        tabs->setTabVisible(tabs->count() - 1, false);  // Tab_ID is shown by the access level
    }

    // Whether the main window would offer the page for the level that the password box selects.
    bool TabShown(const char* page) const
    {
        // The box text is read as a stored verifier, so only an exact verifier selects a level,
        // and each call loads the machine file again. An empty ReportedPages means pages that need
        // a report are never counted.
        const auto level = AccessCodes::Load().LevelOfStoredValue(password->text().toStdString());
        return PageAllowed(page, FlagsForLevel(level), {});
    }

    // The struct is built from dereferenced Qt objects, which cannot be copied, so it refers to
    // this window's widgets and must not outlive the window.
    AccessControls Controls() const { return {*quickCon, *pwd, *password, *program}; }

    // Qt's parent chain owns these widgets and deletes them along with the window.
    QTabWidget* tabs;
    QCheckBox* quickCon;
    QLabel* pwd;
    QLineEdit* password;
    QAction* program;
};

}  // namespace qz5::settings::testing
