#include "config/widgets/SettingsControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <algorithm>

#include "common/widgets/ControlLookup.h"
#include "common/widgets/EnterKey.h"
#include "common/widgets/ErrorBox.h"
#include "common/widgets/UnitText.h"
#include "config/BoxCommands.h"
#include "config/ValueForms.h"
#include "config/widgets/ListAnnouncedByLabel.h"
#include "link/RestoreDefaults.h"

namespace qz5::config {
namespace {

using common::FindControl;
using common::FromUnit;
using common::IsEnter;
using common::ToUnit;

const QString kPendingEditQuestion = QStringLiteral(
    "You must hit ENTER in the box to set the configuration item.  Would you like to set this item?");

bool RecordsPendingEdits(CommandFamily family)
{
    return family == CommandFamily::CosineBox || family == CommandFamily::RangedBox ||
           family == CommandFamily::SpeedBox || family == CommandFamily::TextBox;
}

// The custom protocol box records like the others but asks nothing when it is left.
bool AsksOnLeave(CommandFamily family)
{
    return RecordsPendingEdits(family) && family != CommandFamily::TextBox;
}

constexpr int kNotchAngle = 120;  // eighths of a degree: one notch of a common wheel

// Leaving the window for another one, or opening a menu, is no leave of the box.
bool LeavesTheBox(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Each value form shows in one kind of control; a control of another kind stops the program.
QWidget* ResolveControl(const QWidget& window, ValueForm form, std::string_view name)
{
    const std::string objectName(name);
    switch (form) {
    case ValueForm::Flag: return FindControl<QCheckBox>(window, objectName.c_str());
    case ValueForm::BaudList:
    case ValueForm::ProtocolIndex: return FindControl<QComboBox>(window, objectName.c_str());
    default: return FindControl<QLineEdit>(window, objectName.c_str());
    }
}

// Qt reads no label for a button: a check box without a caption of its own takes the words of the
// label that names it (without the colon) as its name.
void NameAfterLabel(const QWidget& window, QWidget* control)
{
    const auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || !button->text().isEmpty())
        return;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != control)
            continue;
        QString words = label->text().remove(QLatin1Char('&'));
        if (words.endsWith(QLatin1Char(':')))
            words.chop(1);
        control->setAccessibleName(words);
    }
}

}  // namespace

SettingsControls::SettingsControls(QWidget& window, UnitButtons buttons, Sender send)
    : window_(window), send_(std::move(send))
{
    for (const SettingBinding& binding : SettingBindings())
        Resolve(binding);
    ConnectUnitButtons(buttons);
}

SettingsControls::~SettingsControls() = default;

void SettingsControls::SetQueryRunner(QueryRunner runner)
{
    queryRunner_ = std::move(runner);
}

void SettingsControls::Resolve(const SettingBinding& binding)
{
    std::vector<QWidget*>& controls = controls_[&binding];
    for (const RadioChoice& choice : binding.choices)
        controls.push_back(FindControl<QRadioButton>(window_, std::string(choice.control).c_str()));
    for (std::string_view name : binding.controls) {
        controls.push_back(ResolveControl(window_, binding.form, name));
        NameAfterLabel(window_, controls.back());
    }

    switch (binding.family) {
    case CommandFamily::RadioGroup: ConnectRadioGroup(binding); break;
    case CommandFamily::Switch:
    case CommandFamily::DigitSwitch: ConnectSwitch(binding); break;
    case CommandFamily::DropDown: ConnectDropDown(binding); break;
    case CommandFamily::None: break;
    default: ConnectBox(binding); break;
    }
}

const std::vector<QWidget*>& SettingsControls::ControlsOf(const SettingBinding& binding) const
{
    return controls_.at(&binding);
}

// A button sends its line when it becomes selected, by the user or by a report; selecting the
// button that is already selected changes nothing and sends nothing.
void SettingsControls::ConnectRadioGroup(const SettingBinding& binding)
{
    auto* group = new QButtonGroup(this);
    const std::vector<QWidget*>& buttons = controls_[&binding];
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = static_cast<QRadioButton*>(buttons[i]);
        group->addButton(button);
        const std::string line(binding.choices[i].line);
        connect(button, &QAbstractButton::toggled, this, [this, line](bool selected) {
            if (selected)
                send_(line);
        });
    }
}

void SettingsControls::ConnectSwitch(const SettingBinding& binding)
{
    auto* box = static_cast<QCheckBox*>(controls_[&binding].front());
    connect(box, &QAbstractButton::toggled, this, [this, &binding](bool on) { send_(SwitchLine(binding, on)); });
}

void SettingsControls::ConnectDropDown(const SettingBinding& binding)
{
    auto* list = qobject_cast<QComboBox*>(controls_[&binding].front());
    chosenPositions_[list] = list->currentIndex();
    lists_.emplace(list, &binding);
    AnnounceListByItsLabel(*list);
    list->setFocusPolicy(Qt::StrongFocus);  // the wheel gives no focus
    list->installEventFilter(this);
    connect(list, &QComboBox::activated, this,
            [this, &binding, list](int position) { DropDownChosen(binding, list, position); });
}

void SettingsControls::ConnectBox(const SettingBinding& binding)
{
    auto* edit = qobject_cast<QLineEdit*>(controls_[&binding].front());
    const Box box{&binding, edit};
    boxes_.emplace(edit, box);
    edit->installEventFilter(this);
    if (binding.family == CommandFamily::RangedBox || binding.family == CommandFamily::SpeedBox)
        connect(edit, &QLineEdit::textChanged, this, [this, box] { CorrectRange(box); });
}

void SettingsControls::ConnectUnitButtons(const UnitButtons& buttons)
{
    connect(buttons.ok, &QPushButton::clicked, this, [this] { send_("OK\n"); });
    connect(buttons.reboot, &QPushButton::clicked, this, [this] { send_("Reboot\n"); });
    connect(buttons.defaults, &QPushButton::clicked, this, [this] {
        if (queryRunner_)
            queryRunner_([](link::Link& link, link::QueryView& view) { link::RestoreDefaults(link, view); });
    });
}

const SettingBinding* SettingsControls::ApplyReport(const std::string& key, const std::string& value)
{
    const SettingBinding* binding = FindBinding(LowerCase(key));
    if (binding) {
        applyingReport_ = true;
        ShowValue(*binding, value);
        applyingReport_ = false;
    }
    return binding;
}

void SettingsControls::SendValue(const SettingBinding& binding, const std::string& value)
{
    QWidget* control = controls_[&binding].front();
    if (binding.family == CommandFamily::DropDown) {
        auto* list = static_cast<QComboBox*>(control);
        const int shownBefore = chosenPositions_[list];
        ShowValue(binding, value);
        const int chosen = list->currentIndex();
        chosenPositions_[list] = shownBefore;
        DropDownChosen(binding, list, chosen);
        return;
    }
    ShowValue(binding, value);
    if (const auto box = boxes_.find(control); box != boxes_.end())
        EnterPressed(box->second);
}

void SettingsControls::ShowValue(const SettingBinding& binding, const std::string& value)
{
    const std::vector<QWidget*>& controls = controls_[&binding];
    auto edit = [&](std::size_t i) { return static_cast<QLineEdit*>(controls[i]); };
    switch (binding.form) {
    case ValueForm::Text: edit(0)->setText(FromUnit(value)); break;
    case ValueForm::TextToComma: edit(0)->setText(FromUnit(std::string(TextBeforeComma(value)))); break;
    case ValueForm::Flag: static_cast<QCheckBox*>(controls[0])->setChecked(FlagIsOn(value)); break;
    case ValueForm::Choice: {
        const RadioChoice& chosen = ChosenButton(binding.choices, value);
        static_cast<QRadioButton*>(controls[static_cast<std::size_t>(&chosen - binding.choices.data())])
            ->setChecked(true);
        break;
    }
    case ValueForm::BaudList:
        SelectPosition(static_cast<QComboBox*>(controls[0]), static_cast<int>(BaudRatePosition(value)));
        break;
    case ValueForm::ProtocolIndex:
        SelectPosition(static_cast<QComboBox*>(controls[0]), ProtocolPosition(value));
        break;
    case ValueForm::ChannelPair: {
        const ChannelCounts counts = ReadChannelPair(value);
        edit(1)->setText(QString::number(counts.right));
        edit(0)->setText(QString::number(counts.left));
        break;
    }
    case ValueForm::DateTime: {
        const auto fields = ReadDateTime(value);
        for (std::size_t i = 0; i < fields.size(); ++i)
            edit(i)->setText(QString::number(fields[i]));
        break;
    }
    case ValueForm::Ignored: break;
    }
}

// A position outside the list leaves it with no selection, as the list itself does.
void SettingsControls::SelectPosition(QComboBox* list, int position)
{
    list->setCurrentIndex(position);
    chosenPositions_[list] = list->currentIndex();
}

void SettingsControls::DropDownChosen(const SettingBinding& binding, QComboBox* list, int position)
{
    if (chosenPositions_[list] == position)
        return;
    chosenPositions_[list] = position;
    send_(DropDownLine(binding, position, ToUnit(list->itemText(position))));
}

// The change handler of a ranged box: runs on every change of the text, typed or reported. A
// reported text that is no number is left as received, without a message.
void SettingsControls::CorrectRange(const Box& box)
{
    const RangeCorrection correction = config::CorrectRange(*box.binding, ToUnit(box.edit->text()));
    if (correction.error) {
        if (!applyingReport_)
            ShowMessage(*correction.error);
        return;
    }
    if (correction.text)
        box.edit->setText(FromUnit(*correction.text));
    if (correction.selectAll)
        box.edit->selectAll();
}

// A list that sends to the unit must not walk the unit through every choice a wheel passes (each
// line may change the unit's rate or output at once): over a list without the focus the wheel is
// left to the page, and on the focused list it moves the shown choice, which goes out once, as one
// change, on Enter or when the user leaves the list. Both are user input, held off like any other
// while a sequence runs. A disabled list (the link closing) sends nothing.
bool SettingsControls::ListEvent(const SettingBinding& binding, QComboBox* list, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        if (!list->hasFocus()) {
            event->ignore();
            return true;
        }
        WheelTurned(list, static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::KeyPress:
        if (IsEnter(static_cast<QKeyEvent*>(event)->key()))
            DropDownChosen(binding, list, list->currentIndex());
        return false;
    case QEvent::FocusOut:
        if (list->isEnabled() && LeavesTheBox(static_cast<QFocusEvent*>(event)->reason()))
            DropDownChosen(binding, list, list->currentIndex());
        return false;
    default: return false;
    }
}

void SettingsControls::WheelTurned(QComboBox* list, QWheelEvent* wheel)
{
    wheelAngle_ += wheel->angleDelta().y();
    const int notches = wheelAngle_ / kNotchAngle;
    wheelAngle_ %= kNotchAngle;
    const int position = std::clamp(list->currentIndex() - notches, 0, list->count() - 1);
    list->setCurrentIndex(position);
    wheel->accept();
}

bool SettingsControls::eventFilter(QObject* watched, QEvent* event)
{
    if (const auto list = lists_.find(watched); list != lists_.end())
        return ListEvent(*list->second, static_cast<QComboBox*>(watched), event);
    const auto found = boxes_.find(watched);
    if (found == boxes_.end())
        return QObject::eventFilter(watched, event);
    const Box& box = found->second;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return KeyPressed(box, key->text(), key->key());
    }
    if (event->type() == QEvent::FocusOut && LeavesTheBox(static_cast<QFocusEvent*>(event)->reason()))
        ControlExit(box);
    return QObject::eventFilter(watched, event);
}

// Every character key is recorded before it takes effect; Enter sends and goes no further.
bool SettingsControls::KeyPressed(const Box& box, const QString& typed, int key)
{
    if (RecordsPendingEdits(box.binding->family) && (!typed.isEmpty() || IsEnter(key)))
        pending_.BeforeKey(box.edit, box.edit->text().toStdString());
    if (!IsEnter(key))
        return false;
    EnterPressed(box);
    return true;
}

void SettingsControls::EnterPressed(const Box& box)
{
    const BoxCommand command = CommandOnEnter(*box.binding, ToUnit(box.edit->text()));
    if (command.error) {
        ShowMessage(*command.error);
        return;
    }
    if (command.boxText)
        box.edit->setText(FromUnit(*command.boxText));
    send_(*command.line);
    if (RecordsPendingEdits(box.binding->family))
        pending_.AfterSend(box.edit, box.edit->text().toStdString());
}

void SettingsControls::ControlExit(const Box& box)
{
    const auto recorded = pending_.TakeOnLeave(box.edit, box.edit->text().toStdString());
    if (!recorded || !AsksOnLeave(box.binding->family))
        return;
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Warning"), kPendingEditQuestion,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window_);
    question.setObjectName(QStringLiteral("PendingEditQuestion"));
    if (question.exec() == QMessageBox::Yes)
        EnterPressed(box);
    else
        box.edit->setText(QString::fromStdString(*recorded));
    pending_.Clear();
}

void SettingsControls::ShowMessage(const std::string& text)
{
    common::ShowErrorBox(&window_, FromUnit(text));
}

}  // namespace qz5::config
