#pragma once

#include "app/ConnectedControls.h"
#include "common/widgets/OutputPane.h"
#include "settings/AccessLevels.h"
#include "settings/PageAccess.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
namespace qz5::common {
class ActionGate;
}
namespace qz5::app {
class PageShelf;
struct WindowParts;
}
namespace qz5::config {
class ConfigurationReport;
class SettingsControls;
}
namespace qz5::forms {
struct TabPages;
}
namespace Ui {
class TForm1;
}

// The main window: the port choice, the tab pages of the unit's settings, the Output pane, the
// action buttons, the status bar and the menu, with the password window and the about box that its
// menu shows. Created once at start-up; it restores the saved port, password and baud rate and
// applies the access level as it is built. The shell (app/Subsystems.h) hands each subsystem only
// its parts of the window; no subsystem takes the window whole.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows that the About entry and the password key show; they live as long as this one.
    // Until they are given, those entries show nothing.
    void AttachWindows(QWidget& passwordWindow, QWidget& aboutBox);
    // How a command reaches the unit; until it is installed, closing sends nothing.
    void SetCommandSender(std::function<void(const std::string&)> sendCommand);

    // Enables the device controls and disables Port and Baud when `on`, the reverse otherwise.
    void SetConnectedControls(bool on);
    qz5::common::OutputPane& Output();
    bool Connected() const;
    void SetConnected(bool connected);
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // The box that holds the stored form of the password; the password window fills it.
    QLineEdit* PasswordBox() const;

    // The controls of the unit's settings, with their handlers; and where the unit's
    // configuration report shows.
    qz5::config::SettingsControls& UnitSettings();
    qz5::config::ConfigurationReport& Report();
    // Whether an action of the window's controls may run now; every handler goes through it.
    qz5::common::ActionGate& Gate();

    // What the last report said about the Time/Date and TLX pages. Which pages the window offers
    // follows from this and the access level, decided in one place (PageAllowed).
    const qz5::settings::ReportedPages& ReportedPages() const;
    void SetReportedPages(const qz5::settings::ReportedPages& reported);
    // Adds the pages that a report value offers to those reported so far.
    void OfferReportedPages(const qz5::settings::ReportedPages& offered);
    // Whether the window offers the page (a Tab_ name) now.
    bool PageAllowed(std::string_view page) const;

    // Shows what the access level of the `password` box allows and keeps its flags.
    void ApplyAccessLevel();
    const qz5::settings::AccessFlags& Access() const;

    void ClearWindowClick();
    // Ends the program with status 0, once a sequence under way has ended: nothing is saved and
    // nothing is sent.
    void Exit1Click();

protected:
    // Closing by the close box or the system menu saves the baud rate and, when connected, has
    // the unit resume its output. A close asked for during a sequence waits for its end.
    void closeEvent(QCloseEvent* event) override;

private:
    // The shell's wiring (app/Subsystems) hands single controls and pages of the window to the
    // subsystems; nothing else reaches them (app/WindowParts.h).
    friend struct qz5::app::WindowParts;

    void BuildWindow();
    void PutActionButtonsAfterPages();
    void ConnectHandlers();
    void FitAndCentre();
    void RestoreSavedSettings();
    void ShowStartPages();
    void ShowAllowedPages();
    void PortChange();
    void FormClose();

    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<qz5::common::ActionGate> gate_;
    QLabel* statusText_ = nullptr;
    std::unique_ptr<qz5::common::OutputPane> output_;
    const qz5::settings::AccessCodes accessCodes_;
    qz5::settings::AccessFlags access_;
    qz5::settings::ReportedPages reportedPages_;
    std::unique_ptr<qz5::forms::TabPages> tabPages_;
    std::unique_ptr<qz5::app::PageShelf> pages_;
    std::unique_ptr<qz5::config::SettingsControls> settings_;
    std::unique_ptr<qz5::config::ConfigurationReport> report_;
    std::vector<qz5::app::ConnectedControl> connectedControls_;
    bool connected_ = false;
    bool exiting_ = false;
    std::function<void(const std::string&)> sendCommand_;
};
