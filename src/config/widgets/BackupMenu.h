#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/SettingDifferences.h"
#include "config/ConfigurationBackup.h"

class QAction;
class QWidget;

namespace qz5::common {
class OutputPane;
}
namespace qz5::link {
class Link;
class QueryView;
class TransactionRunner;
}  // namespace qz5::link

namespace qz5::config {

class SettingsControls;

// The parts of the main window that the backup menu uses.
struct BackupWindow {
    QWidget& window;  // owns the file dialogs, the review and the error boxes
    QAction& save;    // File > Save Configuration...
    QAction& load;    // File > Load Configuration...
    SettingsControls& settings;
    common::OutputPane& output;
    std::function<bool()> connected;
    std::function<bool(std::string_view page)> pageShown;  // as the access level and the report allow
};

// File > "Save Configuration..." and "Load Configuration...": the unit's last report into a file,
// and a file's settings back into the unit. Loading reads the file and then the unit's settings as
// they are now, on the transaction worker, and shows the settings that differ for review; on
// confirmation each goes out through its own control's handler, as if the user had set it, then
// the unit is queried again and any setting that did not take is reported.
class BackupMenu : public QObject {
    Q_OBJECT
public:
    // Reading the file and the unit, and the query that checks what was sent, run through `runner`.
    BackupMenu(BackupWindow window, link::TransactionRunner& runner);

    // The steps after the file dialogs, for the menu entries and for tests.
    void SaveTo(const QString& path);
    void LoadFrom(const QString& path);
    // Both answers of each query of the unit, as the link reads them (LinkController::ReportRead).
    void ReportRead(const QByteArray& configuration, const QByteArray& identity);

private:
    void SaveConfigurationClick();
    void LoadConfigurationClick();
    void ReadFileAndUnit(link::Link& link, link::QueryView& window, const QString& path,
                         const std::string& unitProduct);
    void CompareWithUnit(const QString& path, const Backup& backup);
    bool Reachable(const SettingBinding& binding) const;
    void Review(const std::vector<SettingChange>& changes);
    void Send(const std::vector<SettingChange>& changes);
    void CheckRestored();
    void Refuse(const QString& text) const;

    BackupWindow window_;
    link::TransactionRunner& runner_;
    UnitReport lastReport_;
    std::vector<SettingChange> restored_;  // sent and waiting for the query that checks them
};

}  // namespace qz5::config
