#include "app/TForm1.h"

#include "about/Version.h"
#include "common/widgets/ActionGate.h"
#include "common/widgets/ErrorBox.h"
#include "app/PageShelf.h"
#include "config/widgets/ConfigurationReport.h"
#include "config/widgets/SettingsControls.h"
#include "forms/TabPages.h"
#include "settings/AccessLevelView.h"
#include "settings/SettingsStore.h"
#include "ui_TForm1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <initializer_list>

using qz5::app::ConnectedControl;
using qz5::common::OutputPane;
using qz5::common::ShowErrorBox;
using qz5::app::UsableWhile;
namespace settings = qz5::settings;

namespace {

constexpr int kFirstPort = 0;
// The password window opens this far right of and below the main window's corner.
constexpr int kPasswordWindowOffset = 100;

// Runs one read or write of the settings store. A failure is shown in an error box (owned by
// `owner`, or standing alone without one) and the caller goes on with its default.
bool StoreStepSucceeded(QWidget* owner, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const settings::SettingsError& error) {
        ShowErrorBox(owner, QString::fromUtf8(error.what()));
        return false;
    }
}

// Every entry of the menu bar and its menus, but the menus themselves.
QList<QAction*> MenuEntries(const QList<QAction*>& actions)
{
    QList<QAction*> entries;
    for (QAction* action : actions) {
        if (action->menu())
            entries.append(MenuEntries(action->menu()->actions()));
        else if (!action->isSeparator())
            entries.append(action);
    }
    return entries;
}

void ShowInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      accessCodes_(settings::AccessCodes::Load())
{
    BuildWindow();
    ConnectHandlers();
    FitAndCentre();
    RestoreSavedSettings();
    ShowStartPages();
    ApplyAccessLevel();
    QComboBox* selectedSerial = tabPages_->master->ui().SelectedSerial;
    selectedSerial->addItem(QStringLiteral("None"));
    selectedSerial->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("QZ5 Config Program ") + QLatin1String(qz5::kProgramVersion));
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow()
{
    // A fixed-size window: system menu and minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui_->setupUi(this);
    // Exit stays: it waits for a sequence under way to end.
    QList<QAction*> heldEntries = MenuEntries(ui_->MainMenu1->actions());
    heldEntries.removeAll(ui_->Exit1);
    gate_ = std::make_unique<qz5::common::ActionGate>(*this, heldEntries);
    output_ = std::make_unique<OutputPane>(ui_->Output);
    // A label of its own keeps the status text when the (empty) tip of a menu entry passes over
    // the status bar, which would wipe a message shown by the bar itself.
    statusText_ = new QLabel(ui_->Status);
    statusText_->setObjectName(QStringLiteral("StatusText"));
    ui_->Status->addWidget(statusText_, 1);

    tabPages_ = std::make_unique<qz5::forms::TabPages>(qz5::forms::AddTabPages(ui_->PageControl1));
    // Room for every page, also for those that an access level or the unit's report shows later.
    ui_->PageControl1->setMinimumSize(ui_->PageControl1->sizeHint());
    pages_ = std::make_unique<qz5::app::PageShelf>(*ui_->PageControl1);
    PutActionButtonsAfterPages();
    settings_ = std::make_unique<qz5::config::SettingsControls>(
        *this, qz5::config::SettingsControls::UnitButtons{ui_->OK, ui_->Reboot, ui_->Defaults},
        [this](const std::string& line) {
            if (sendCommand_ && gate_->MayAct())
                sendCommand_(line);
        });
    report_ = std::make_unique<qz5::config::ConfigurationReport>(
        *settings_, *output_, access_,
        [this](const settings::ReportedPages& offered) { OfferReportedPages(offered); });
    connectedControls_ = qz5::app::ConnectedControls(*ui_, *tabPages_, *settings_);
}

// The pages join the focus chain at its end; the buttons under the Output pane go back behind
// them, so Tab walks from the port choice through the current page to the buttons.
void TForm1::PutActionButtonsAfterPages()
{
    QWidget* previous = previousInFocusChain();
    for (QWidget* button : std::initializer_list<QWidget*>{
             ui_->ClearWindow, ui_->OK, ui_->Radar_On, ui_->Radar_Off, ui_->Start, ui_->Stop,
             ui_->RegetInfo, ui_->Reboot, ui_->Defaults}) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void TForm1::ConnectHandlers()
{
    gate_->Connect(ui_->ClearWindow, &QPushButton::clicked, this, &TForm1::ClearWindowClick);
    gate_->Connect(ui_->Port, &QComboBox::activated, this, &TForm1::PortChange);
    connect(ui_->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    // The password entry is never shown, and Qt fires no shortcut of a hidden action: the window
    // listens for the entry's key itself.
    auto* passwordKey = new QShortcut(ui_->Password1->shortcut(), this);
    connect(passwordKey, &QShortcut::activated, ui_->Password1, &QAction::trigger);
}

void TForm1::FitAndCentre()
{
    setFixedSize(sizeHint());
    move(screen()->availableGeometry().center() - rect().center());
}

void TForm1::RestoreSavedSettings()
{
    if (const QString problem = settings::SettingsStore().LoadProblem(); !problem.isEmpty())
        ShowErrorBox(this, problem);
    if (const std::string& problem = accessCodes_.LoadProblem(); !problem.empty())
        ShowErrorBox(this, QString::fromStdString(problem));
    if (!StoreStepSucceeded(this, [this] {
            settings::PersistComboIndex(ui_->Port, settings::Persist::Load, kFirstPort);
        }))
        ui_->Port->setCurrentIndex(kFirstPort);
    // A stored index beyond the list would leave no port selected.
    if (ui_->Port->currentIndex() < 0)
        ui_->Port->setCurrentIndex(kFirstPort);
    if (!StoreStepSucceeded(this, [this] { settings::PersistEditText(ui_->password, settings::Persist::Load); }))
        ui_->password->clear();
    if (!StoreStepSucceeded(this, [this] { settings::PersistEditText(ui_->Baud, settings::Persist::Load); }))
        ui_->Baud->clear();
    if (ui_->Baud->text().isEmpty())
        ui_->Baud->setText(QStringLiteral("9600"));
}

void TForm1::ShowStartPages()
{
    ShowAllowedPages();
    ui_->PageControl1->setCurrentWidget(tabPages_->general);
}

void TForm1::ShowAllowedPages()
{
    pages_->ShowAllowed([this](std::string_view page) { return PageAllowed(page); });
}

qz5::config::SettingsControls& TForm1::UnitSettings()
{
    return *settings_;
}

qz5::config::ConfigurationReport& TForm1::Report()
{
    return *report_;
}

qz5::common::ActionGate& TForm1::Gate()
{
    return *gate_;
}

const settings::ReportedPages& TForm1::ReportedPages() const
{
    return reportedPages_;
}

void TForm1::SetReportedPages(const settings::ReportedPages& reported)
{
    reportedPages_ = reported;
    ShowAllowedPages();
}

void TForm1::OfferReportedPages(const settings::ReportedPages& offered)
{
    const settings::ReportedPages pages{reportedPages_.clock || offered.clock, reportedPages_.tlx || offered.tlx};
    if (pages != reportedPages_)
        SetReportedPages(pages);
}

bool TForm1::PageAllowed(std::string_view page) const
{
    return settings::PageAllowed(page, access_, reportedPages_);
}

void TForm1::AttachWindows(QWidget& passwordWindow, QWidget& aboutBox)
{
    gate_->Connect(ui_->About1, &QAction::triggered, this, [&aboutBox] { ShowInFront(&aboutBox); });
    gate_->Connect(ui_->Password1, &QAction::triggered, this, [this, &passwordWindow] {
        passwordWindow.move(x() + kPasswordWindowOffset, y() + kPasswordWindowOffset);
        ShowInFront(&passwordWindow);
    });
}

void TForm1::SetCommandSender(std::function<void(const std::string&)> sendCommand)
{
    sendCommand_ = std::move(sendCommand);
}

void TForm1::SetConnectedControls(bool on)
{
    for (const ConnectedControl& entry : connectedControls_)
        entry.control->setEnabled((entry.usableWhile == UsableWhile::Connected) == on);
}

OutputPane& TForm1::Output()
{
    return *output_;
}

bool TForm1::Connected() const
{
    return connected_;
}

void TForm1::SetConnected(bool connected)
{
    connected_ = connected;
}

void TForm1::SetStatusText(const QString& text)
{
    statusText_->setText(text);
}

QString TForm1::StatusText() const
{
    return statusText_->text();
}

QLineEdit* TForm1::PasswordBox() const
{
    return ui_->password;
}

void TForm1::ApplyAccessLevel()
{
    access_ = settings::ApplyAccessLevel({*ui_->QuickCon, *ui_->pwd, *ui_->password, *ui_->Program1}, accessCodes_);
    ShowAllowedPages();
}

const settings::AccessFlags& TForm1::Access() const
{
    return access_;
}

void TForm1::ClearWindowClick()
{
    output_->Clear();
}

void TForm1::Exit1Click()
{
    // The event loop ends and the process with it; closeEvent, should anything still close the
    // window, skips the closing steps.
    gate_->AfterSequence([this] {
        exiting_ = true;
        QCoreApplication::exit(0);
    });
}

void TForm1::PortChange()
{
    StoreStepSucceeded(this, [this] {
        settings::PersistComboIndex(ui_->Port, settings::Persist::Save, kFirstPort);
    });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!exiting_)
        FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::FormClose()
{
    // The error box stands alone, so the program stays until the user has read it.
    StoreStepSucceeded(nullptr, [this] { settings::PersistEditText(ui_->Baud, settings::Persist::Save); });
    if (connected_ && sendCommand_)
        sendCommand_("Start\n");
}
