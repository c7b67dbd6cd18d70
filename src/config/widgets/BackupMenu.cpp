/*
 * Carries File > Save Configuration and Load Configuration. Saving writes the last report with a
 * timestamp through WriteBackup. Loading runs one transaction that reads the file, checks its
 * product code and queries the unit, then, back on the window thread, compares, shows the
 * differences for review, sends the accepted ones through SettingsControls and queries again.
 * lastReport_ is the state they share: only ReportRead fills it, and the save, the load guard, the
 * comparison and CheckRestored read it, so the ReportRead after each send is what triggers the
 * check of restored_.
 */
#include "config/widgets/BackupMenu.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/widgets/ErrorBox.h"
#include "common/widgets/OutputPane.h"
#include "common/widgets/UnitText.h"
#include "config/widgets/SettingsControls.h"
#include "link/Transactions.h"
#include "link/widgets/TransactionRunner.h"
#include "settings/PageAccess.h"
#include "common/WholeFile.h"

namespace qz5::config {

namespace {

// The first filter names the backups' extension, the same one kExtension gives as the default
// suffix.
const QString kFilter = QStringLiteral("QZ5 configuration (*.qz5cfg);;All Files (*)");
const QString kExtension = QStringLiteral("qz5cfg");

QString Text(const std::string& unitText)
{
    return common::FromUnit(unitText);
}

// The page a control sits on, or the empty text for one outside the pages.
QString PageOf(const QWidget* control)
{
    // The walk starts at the control itself and takes the nearest ancestor whose object name
    // starts with "Tab_"; a null control gives the empty text.
    for (const QObject* at = control; at; at = at->parent())
        if (at->objectName().startsWith(QLatin1String("Tab_")))
            return at->objectName();
    return {};
}

}  // namespace

BackupMenu::BackupMenu(BackupWindow window, link::TransactionRunner& runner)
    : QObject(&window.window), window_(std::move(window)), runner_(runner)
{
    connect(&window_.save, &QAction::triggered, this, &BackupMenu::SaveConfigurationClick);
    connect(&window_.load, &QAction::triggered, this, &BackupMenu::LoadConfigurationClick);
}

void BackupMenu::SaveConfigurationClick()
{
    // lastReport_ stays empty until the first ReportRead, so nothing is saved before a query has
    // answered.
    if (lastReport_.configuration.empty())
        return Refuse(tr("There is no configuration to save yet: connect to the unit first."));
    auto* dialog = new QFileDialog(&window_.window, tr("Save Configuration"), QString(), kFilter);
    dialog->setObjectName(QStringLiteral("SaveConfigurationDialog"));
    // open() leaves the dialog non-modal and it deletes itself on close; SaveTo runs only when a
    // file is actually chosen.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the backups' own (asked about before it overwrites a
    // file of that name), so that Load Configuration lists the file.
    dialog->setDefaultSuffix(kExtension);
    connect(dialog, &QFileDialog::fileSelected, this, &BackupMenu::SaveTo);
    dialog->open();
}

void BackupMenu::SaveTo(const QString& path)
{
    const std::string content =
        WriteBackup({QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString(), lastReport_});
    // A failure text comes back only when the write fails; then nothing is reported as saved.
    if (const auto failure = common::WriteFileWhole(path.toStdString(), content))
        return Refuse(tr("The configuration could not be saved to %1: %2").arg(path, QString::fromStdString(*failure)));
    window_.output.AppendLine(tr("Configuration saved to %1").arg(path));
}

void BackupMenu::LoadConfigurationClick()
{
    // The dialog is modal and returns the empty text on Cancel, so nothing is loaded.
    const QString path = QFileDialog::getOpenFileName(&window_.window, tr("Load Configuration"), QString(), kFilter);
    if (!path.isEmpty())
        LoadFrom(path);
}

void BackupMenu::LoadFrom(const QString& path)
{
    // A prior report is needed for the unit's product code, taken next.
    if (!window_.connected() || lastReport_.configuration.empty())
        return Refuse(tr("Connect to the unit before loading a configuration into it."));
    runner_.RunTransaction(
        [this, path, unitProduct = link::ProductCodeOf(lastReport_.identity)](link::Link& link, link::ConnectView& window) {
            ReadFileAndUnit(link, window, path, unitProduct);
        });
}

// On the transaction worker: the file, never read on the window thread, then the unit's settings
// as they are now (the user may have changed some since the last query).
void BackupMenu::ReadFileAndUnit(link::Link& link, link::QueryView& window, const QString& path,
                                 const std::string& unitProduct)
{
    const auto read = ReadBackupFile(path.toStdU16String());
    if (const auto* reason = std::get_if<std::string>(&read))
        return runner_.RunOnWindow([&] { Refuse(QString::fromStdString(*reason)); });
    const Backup& backup = std::get<Backup>(read);
    // A product mismatch stops the load before any query or command goes to the unit.
    if (const std::string savedProduct = link::ProductCodeOf(backup.report.identity); savedProduct != unitProduct)
        return runner_.RunOnWindow([&] {
            Refuse(tr("The file was saved from a unit with the product code \"%1\"; this unit is "
                      "\"%2\". Nothing was sent to the unit.")
                       .arg(Text(savedProduct), Text(unitProduct)));
        });
    QueryDevice(link, window);
    // The query's report has reached ReportRead before this: both pass the window's queue in order.
    runner_.RunOnWindow([&] { CompareWithUnit(path, backup); });
}

void BackupMenu::CompareWithUnit(const QString& path, const Backup& backup)
{
    // The connection is checked again because the link may have dropped while the worker read the
    // file and the unit.
    if (!window_.connected())
        return Refuse(tr("The unit was disconnected before its settings were read. Nothing was sent."));
    // These pairs come from the report that the query just delivered through ReportRead; none
    // means the unit did not answer.
    const link::ReportPairs unit = link::PairsOfAnswer(lastReport_.configuration);
    if (unit.empty())
        return Refuse(tr("The unit did not answer when its settings were read, so they could not be "
                         "compared with the file. Nothing was sent to the unit."));
    const auto changes = DifferingSettings(link::PairsOfAnswer(backup.report.configuration), unit,
                                           [this](const SettingBinding& binding) { return Reachable(binding); });
    if (changes.empty()) {
        window_.output.AppendLine(tr("The unit already has every setting of %1").arg(path));
        return;
    }
    Review(changes);
}

// A setting on a page the user's access level does not show stays as the unit has it.
bool BackupMenu::Reachable(const SettingBinding& binding) const
{
    // The page is taken from the first control that SettingsControls gives for the row; a control
    // outside every page always counts as reachable.
    const QString page = PageOf(window_.settings.ControlsOf(binding).front());
    return page.isEmpty() || window_.pageShown(page.toStdString());
}

void BackupMenu::Review(const std::vector<SettingChange>& changes)
{
    // The review is non-modal and deletes itself on close, so Review returns at once and sending
    // waits for the accept button.
    auto* dialog = new QDialog(&window_.window);
    dialog->setObjectName(QStringLiteral("RestoreReview"));
    dialog->setWindowTitle(tr("Load Configuration"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* heading = new QLabel(tr("These settings of the file differ from the unit's. Send them to the unit?"), dialog);
    auto* list = new QTreeWidget(dialog);
    list->setObjectName(QStringLiteral("RestoreChanges"));
    list->setHeaderLabels({tr("Setting"), tr("On the unit"), tr("In the file")});
    list->setRootIsDecorated(false);
    for (const SettingChange& change : changes)
        list->addTopLevelItem(new QTreeWidgetItem({Text(change.key), Text(change.unitValue), Text(change.savedValue)}));
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    heading->setBuddy(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    buttons->addButton(tr("&Send %n setting(s)", nullptr, static_cast<int>(changes.size())),
                       QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The lambda holds its own copy of the changes, since the argument does not live until the
    // user answers.
    connect(dialog, &QDialog::accepted, this, [this, changes] { Send(changes); });
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog->resize(560, 320);
    dialog->open();
}

void BackupMenu::Send(const std::vector<SettingChange>& changes)
{
    // The review can stay open long enough for the link to drop, so the connection is checked once
    // more before anything is sent.
    if (!window_.connected())
        return Refuse(tr("The unit was disconnected before the settings were sent. Nothing was sent."));
    for (const SettingChange& change : changes)
        window_.settings.SendValue(*change.binding, change.savedValue);
    // restored_ is set before the query so that the ReportRead it causes finds the sent settings
    // and checks them.
    restored_ = changes;
    window_.output.AppendLine(tr("Sent %n setting(s); reading them back", nullptr, static_cast<int>(changes.size())));
    runner_.RunTransaction([](link::Link& link, link::ConnectView& window) { GetInfo(link, window); });
}

void BackupMenu::ReportRead(const QByteArray& configuration, const QByteArray& identity)
{
    // Every query replaces both answers, whether or not a restore is waiting.
    lastReport_ = {configuration.toStdString(), identity.toStdString()};
    if (!restored_.empty())
        CheckRestored();
}

void BackupMenu::CheckRestored()
{
    const link::ReportPairs now = link::PairsOfAnswer(lastReport_.configuration);
    QStringList missed;
    for (const SettingChange& change : restored_) {
        // The unit's value is looked up by the row's lower-case key, since the file's key may be
        // in another case.
        const std::string* value = link::ValueOf(now, change.binding->key);
        if (!value || !SameSetting(*change.binding, *value, change.savedValue))
            missed.append(tr("%1: sent %2, the unit has %3")
                              .arg(Text(change.key), Text(change.savedValue), value ? Text(*value) : tr("nothing")));
    }
    // Cleared before reporting, so each send is checked by exactly one report.
    restored_.clear();
    if (missed.isEmpty()) {
        window_.output.AppendLine(tr("Every restored setting took"));
        return;
    }
    for (const QString& line : missed)
        window_.output.AppendLine(tr("Did not take: %1").arg(line));
    // Each miss appears both in the output pane and, all together, in one error box.
    Refuse(tr("Some settings did not take:\n%1").arg(missed.join(QLatin1Char('\n'))));
}

void BackupMenu::Refuse(const QString& text) const
{
    common::ShowErrorBox(&window_.window, text, tr("Configuration"));
}

}  // namespace qz5::config
