#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/PendingEdit.h"
#include "config/SettingBindings.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWheelEvent;
class QWidget;

namespace qz5::link {
class Link;
class QueryView;
}  // namespace qz5::link

namespace qz5::config {

// The unit's settings as the main window shows them: every control of the binding table, resolved
// once by name, with the handler of its command family. A report value shown in a control runs the
// handlers a user's change would (a radio button newly selected, a check box changed, a box's range
// correction); drop-down lists send only on a user's change. The wheel turns a list only while it
// has the focus, and only shows the choice: it is sent once, on Enter or when the list is left.
class SettingsControls : public QObject {
    Q_OBJECT
public:
    using Sender = std::function<void(const std::string&)>;
    // Runs a blocking sequence of the link on the transaction worker.
    using QueryJob = std::function<void(link::Link&, link::QueryView&)>;
    using QueryRunner = std::function<void(QueryJob)>;

    struct UnitButtons {
        QPushButton* ok;
        QPushButton* reboot;
        QPushButton* defaults;
    };

    SettingsControls(QWidget& window, UnitButtons buttons, Sender send);
    ~SettingsControls() override;

    void SetQueryRunner(QueryRunner runner);

    // Shows one report pair; the row of the key, or null for a key the program does not know.
    const SettingBinding* ApplyReport(const std::string& key, const std::string& value);

    // Shows a value in a row's controls and sends it as the user's own change would: a box as on
    // Enter, a list as on a choice of the user, a radio button or check box by its change of state.
    void SendValue(const SettingBinding& binding, const std::string& value);

    // The controls a row's value shows in (for a radio group: its buttons), in the row's order.
    const std::vector<QWidget*>& ControlsOf(const SettingBinding& binding) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        const SettingBinding* binding;
        QLineEdit* edit;
    };

    void Resolve(const SettingBinding& binding);
    void ConnectRadioGroup(const SettingBinding& binding);
    void ConnectSwitch(const SettingBinding& binding);
    void ConnectDropDown(const SettingBinding& binding);
    void ConnectBox(const SettingBinding& binding);
    void ConnectUnitButtons(const UnitButtons& buttons);

    void ShowValue(const SettingBinding& binding, const std::string& value);
    void SelectPosition(QComboBox* list, int position);
    void DropDownChosen(const SettingBinding& binding, QComboBox* list, int position);
    bool ListEvent(const SettingBinding& binding, QComboBox* list, QEvent* event);
    void WheelTurned(QComboBox* list, QWheelEvent* wheel);
    void CorrectRange(const Box& box);
    bool KeyPressed(const Box& box, const QString& typed, int key);
    void EnterPressed(const Box& box);
    void ControlExit(const Box& box);
    void ShowMessage(const std::string& text);

    QWidget& window_;
    Sender send_;
    QueryRunner queryRunner_;
    PendingEdit pending_;
    bool applyingReport_ = false;
    std::map<const SettingBinding*, std::vector<QWidget*>> controls_;
    std::map<QObject*, Box> boxes_;
    std::map<QComboBox*, int> chosenPositions_;  // the last position shown or sent
    std::map<QObject*, const SettingBinding*> lists_;
    int wheelAngle_ = 0;  // of a notch not yet complete (fine-grained wheels and touchpads)
};

}  // namespace qz5::config
