// The main window's controls as a technician finds them: names, kinds, captions, initial texts,
// labels, enabled states, the fixed lists, and a layout in which nothing is cut off or overlaps.

#include "MainWindowFixture.h"

#include "app/ConnectedControls.h"
#include "app/TForm1.h"
#include "app/WindowParts.h"
#include "config/SettingBindings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <set>

namespace qz5::app {
namespace {

using testing::Find;
using testing::MainWindowTest;

// Expected widget kind of a row. KindMatches maps each value to a Qt class. DropDown and
// EditableCombo are both QComboBox and differ only by isEditable, and ListBox also requires single
// selection.
enum class Kind { Edit, CheckBox, Radio, DropDown, EditableCombo, ListBox, Button, Label, TextPane };
// Shown: a value the user reads but never changes, in an enabled read-only box out of the tab chain.
enum class Enabled { WhileConnected, WhileDisconnected, Always, Never, Shown };

// One expected control. The first two tests walk kControls row by row. The name is looked up as an
// objectName and must match exactly one widget in the window.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* text;   // caption, initial text or selected item
    const char* label;  // the label whose buddy the control is, "" for none
    // ExpectedEnabled turns this into the isEnabled value expected for a given connection state.
    Enabled enabled;
};

// Short aliases keep each table row on one line. E, C, R and B are simply Edit, CheckBox, Radio
// and Button.
constexpr Kind E = Kind::Edit;
constexpr Kind C = Kind::CheckBox;
constexpr Kind R = Kind::Radio;
constexpr Kind B = Kind::Button;
// kLink is the WhileConnected state that most rows share. These controls are disabled in a fresh
// window and enabled only after SetConnectedControls(true).
constexpr Enabled kLink = Enabled::WhileConnected;

// An empty text means the control starts empty. For a check box it also means there is no caption,
// so its accessible name comes from its label. An empty label means no QLabel may name this
// control as its buddy. Rows marked Shown are also exercised by
// ShownValuesReadClearlyButAreOutOfTheUsersReach.
const ControlRow kControls[] = {
    // outside the tabs
    {"Port", Kind::DropDown, "COM1", "", Enabled::WhileDisconnected},
    {"Baud", E, "9600", "Baud", Enabled::WhileDisconnected},
    {"Connect", B, "&Connect", "", Enabled::Always},
    {"QuickCon", C, "QuickCon", "", Enabled::Always},
    {"SerialNum", E, "0", "Serial #", Enabled::Never},
    {"password", E, "", "Pwd:", Enabled::Always},
    {"ClearWindow", B, "Clear Window", "", Enabled::Always},
    {"Output", Kind::TextPane, "Output", "", Enabled::Always},
    {"OK", B, "OK", "", kLink},
    {"Radar_Label", Kind::Label, "Radar:", "", kLink},
    {"Radar_On", R, "On", "Radar:", kLink},
    {"Radar_Off", R, "Off", "", kLink},
    {"Start", B, "Start Output", "", kLink},
    {"Stop", B, "Stop Output", "", kLink},
    {"RegetInfo", B, "Get Info", "", kLink},
    {"Reboot", B, "Reboot", "", kLink},
    {"Defaults", B, "Defaults", "", kLink},
    // General
    {"MPH", R, "MPH", "Measurement:", kLink},
    {"KPH", R, "KPH", "", kLink},
    {"MPS", R, "MPS", "", kLink},
    {"FPS", R, "FPS", "", kLink},
    {"NewBaudRate", Kind::DropDown, "115200", "Baud Rate:", kLink},
    {"MaxSpeed", E, "0", "Max Speed:", kLink},
    {"MinSpeed", E, "0", "Min Speed:", kLink},
    {"Report_All", R, "All", "Target Report:", kLink},
    {"Report_Approach", R, "Approach", "", kLink},
    {"Report_Recede", R, "Recede", "", kLink},
    {"Select_Fast", R, "Fast", "Target Select:", kLink},
    {"Select_Strong", R, "Strong", "", kLink},
    {"CosHorz", E, "0", "Cos Horizontal:", kLink},
    {"CosVert", E, "0", "Cos Vertical:", kLink},
    {"SpeedHoldTime", E, "0", "Hold Time:", kLink},
    {"UpdateRate", E, "0", "Update Rate:", kLink},
    {"Sensitivity", E, "6", "Sensitivity:", kLink},
    {"SerialProtocol", Kind::DropDown, "None", "Serial Protocol:", kLink},
    {"CustomProtocol", E, "DSSS.SSSAAA.AAA", "Custom Protocol:", kLink},
    {"Lock_Hold", R, "Use Hold Time", "Speed Lock:", kLink},
    {"Lock_Cont", R, "Continuous Update", "", kLink},
    {"ZeroSuppress", C, "", "Zero Suppress:", kLink},
    // TLX
    {"Calibrate", B, "Calibrate Vertical Angle", "", kLink},
    // Time/Date
    {"Date_Year", E, "", "Year:", kLink},
    {"Date_Mon", E, "", "Mon.", kLink},
    {"Date_Day", E, "", "Day.", kLink},
    {"Date_Hour", E, "", "Hour", kLink},
    {"Date_Min", E, "", "Min", kLink},
    {"Date_Sec", E, "", "Sec", kLink},
    {"GetPCDate", B, "Get PC Date", "", kLink},
    {"SetDate", B, "Set Radar Date", "", kLink},
    {"GetDate", B, "Get Radar Date", "", kLink},
    {"TimeBut", B, "Time?", "", kLink},
    // Logs
    {"LogStatus", B, "Log Status", "", kLink},
    {"LogTest", B, "Log Test", "", kLink},
    {"LogGet", B, "Log Get", "", kLink},
    {"LogReset", B, "Log Reset", "", kLink},
    {"LogTestRepeat", C, "Repeat Log Test", "", kLink},
    // Master/Slave
    {"SelectedSerial", Kind::EditableCombo, "None", "Selected Serial Num", kLink},
    {"SerialNumEntry", E, "", "Serial Number", kLink},
    {"AddSerialNum", B, "Add to List ->", "", kLink},
    {"SerialNumList", Kind::ListBox, "", "Serial Number List", kLink},
    {"DeleteSelected", B, "Delete Selected", "", kLink},
    // CAS
    {"ClearFlash", B, "Clear Flash", "", kLink},
    {"GetID", B, "Get ID", "", kLink},
    {"Ka", R, "Ka", "", kLink},
    {"K", R, "K", "", kLink},
    // Debug
    {"SendCommand", E, "", "Command:", Enabled::Always},
    {"ViewConfig", B, "View Config", "", kLink},
    {"v5v2", E, "", "5v2", kLink},
    {"v7v2", E, "", "7v2", kLink},
    {"v1v9", E, "", "1v9", kLink},
    {"v3v3", E, "", "3v3", kLink},
    {"v5v0", E, "", "5v0", kLink},
    {"Vgunn", E, "", "Vgunn", kLink},
    {"MinimumMagnitude", E, "", "Min Magnitude", kLink},
    {"NoiseCeiling", E, "", "Noise Ceiling", kLink},
    {"LockDelta", E, "", "Lock Delta", kLink},
    {"LooseK", E, "", "Loose K", kLink},
    {"TightK", E, "", "Tight K", kLink},
    {"tau", E, "", "TAU", kLink},
    {"LeftNoiseFloor", E, "", "Left Noise Floor", kLink},
    {"RightNoiseFloor", E, "", "Right Noise Floor", kLink},
    {"Deadband", E, "", "Deadband", kLink},
    {"MaxTPD", E, "", "Max TPD:", kLink},
    {"MinTPD", E, "", "Min TPD:", kLink},
    {"MaxAPD", E, "", "Max APD:", kLink},
    {"MinAPD", E, "", "Min APD:", kLink},
    {"PhaseOffset", E, "", "Phase Offset:", kLink},
    {"DeltaLockCount", E, "", "Delta Lock Count", kLink},
    {"SpeedIncreaseCount", E, "", "Speed Increase Count", kLink},
    {"SampleFreqDivider", E, "", "Sample Frequency Divider", kLink},
    {"Bitshift", E, "", "Bitshift", kLink},
    {"Vmsc", E, "", "V Max Slope Counter", kLink},
    {"Vssl", E, "", "V Sample Start Location", kLink},
    {"Accelerometer", C, "", "Accelerometer", kLink},
    {"rtc", C, "", "Real Time Clock", kLink},
    {"Squelch", C, "", "Squelch", kLink},
    {"SpeedLock", C, "", "Speed Lock", kLink},
    {"DispVehicles", C, "", "Display Vehicles", kLink},
    {"DispFractional", C, "", "Display Fractional", kLink},
    {"Error_Reporting", C, "", "Error Reporting", kLink},
    {"LCLeft", E, "", "Left", Enabled::Shown},
    {"LCRight", E, "", "Right", Enabled::Shown},
    // ID
    {"AppID", E, "", "App ID", Enabled::Shown},
    {"ProductCode", E, "", "Product Code", Enabled::Shown},
    {"CompileDate", E, "", "Compile Date", Enabled::Shown},
    {"CompileTime", E, "", "Compile Time", Enabled::Shown},
    {"Copyright", E, "", "Copyright", Enabled::Shown},
};

// Drops every mnemonic ampersand and every colon, not only a trailing one, then trims. "&Connect"
// becomes "Connect" and "Cos Horizontal:" becomes "Cos Horizontal". This lets captions and labels
// be compared with accessible names, which carry neither mark.
QString Stripped(const QString& text)
{
    return QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
}

// The combo cast is done once up front because two cases need it. qobject_cast yields null for any
// other class, and that null converts to false. Button matches only QPushButton, so check boxes
// and radios, though QAbstractButtons, never pass as Button. A value outside the enum falls
// through to false.
bool KindMatches(const QWidget* control, Kind kind)
{
    const auto* combo = qobject_cast<const QComboBox*>(control);
    switch (kind) {
    case Kind::Edit: return qobject_cast<const QLineEdit*>(control);
    case Kind::CheckBox: return qobject_cast<const QCheckBox*>(control);
    case Kind::Radio: return qobject_cast<const QRadioButton*>(control);
    case Kind::DropDown: return combo && !combo->isEditable();
    case Kind::EditableCombo: return combo && combo->isEditable();
    case Kind::ListBox: {
        const auto* list = qobject_cast<const QListWidget*>(control);
        return list && list->selectionMode() == QAbstractItemView::SingleSelection;
    }
    case Kind::Button: return qobject_cast<const QPushButton*>(control);
    case Kind::Label: return qobject_cast<const QLabel*>(control);
    case Kind::TextPane: return qobject_cast<const QPlainTextEdit*>(control);
    }
    return false;
}

// QAbstractButton covers push buttons, check boxes and radios alike, giving their caption. A combo
// gives its selected item, which is why a drop-down row's text is its current choice. A
// QListWidget or any other class yields an empty string, which matches the empty text of the
// SerialNumList row.
QString ShownText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* pane = qobject_cast<const QPlainTextEdit*>(control))
        return pane->toPlainText();
    return {};
}

// Scans every QLabel in the whole window, not just nearby ones, and keeps those whose buddy is
// this control. A control named by two labels therefore returns two texts. The test expects
// exactly one for a labelled row, so such duplicates show up. The result is an empty list when no
// label points at the control.
QStringList LabelsOf(const QWidget& window, const QWidget* control)
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == control)
            texts.append(label->text());
    }
    return texts;
}

// What a screen reader announces for the control.
QString AnnouncedName(const QWidget* control)
{
    // queryAccessibleInterface takes a non-const widget, hence the const_cast. When no interface
    // exists, the result is an empty string.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Only the two combo kinds count here. A list box gets its own branch in the test.
bool IsList(Kind kind)
{
    return kind == Kind::DropDown || kind == Kind::EditableCombo;
}

// Returns the stripped name of the first label in the labelled-by relation; the loop exits on its
// first element. The result is empty when the control has no such relation.
QString LabelledBy(const QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        return Stripped(label->text(QAccessible::Name));
    return {};
}

// Controls that carry their own caption are expected to be announced by it: buttons, radios, and
// check boxes with a non-empty text. Other controls are announced by their buddy label, and
// failing that by their objectName, unstripped. For example, ZeroSuppress has no caption and the
// label "Zero Suppress:", so it is expected as "Zero Suppress". Output has neither, so it is
// expected as "Output". QuickCon is announced by its caption.
QString ExpectedAccessibleName(const ControlRow& row)
{
    const bool captioned = row.kind == Kind::Button || row.kind == Kind::Radio ||
                           (row.kind == Kind::CheckBox && *row.text);
    if (captioned)
        return Stripped(QString::fromUtf8(row.text));
    if (*row.label)
        return Stripped(QString::fromUtf8(row.label));
    return QString::fromUtf8(row.name);
}

// Shown counts as enabled in both states, and Never as disabled in both. Port, marked
// WhileDisconnected, is therefore expected enabled in a fresh window, which is passed false.
bool ExpectedEnabled(Enabled enabled, bool connected)
{
    switch (enabled) {
    case Enabled::WhileConnected: return connected;
    case Enabled::WhileDisconnected: return !connected;
    case Enabled::Always:
    case Enabled::Shown: return true;
    case Enabled::Never: return false;
    }
    return false;
}

// A freshly built window is treated as disconnected throughout. ASSERT_EQ returns from the whole
// test, so a missing or doubled name stops the remaining rows rather than letting front() be read
// from an empty list. SCOPED_TRACE tags every failure with the row's name.
TEST_F(MainWindowTest, EveryControlHasItsNameKindTextLabelAndStartState)
{
    const TForm1 window;
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        const auto controls = window.findChildren<QWidget*>(QLatin1String(row.name));
        ASSERT_EQ(controls.size(), 1);
        const QWidget* control = controls.front();
        EXPECT_TRUE(KindMatches(control, row.kind));
        EXPECT_EQ(ShownText(control), QString::fromUtf8(row.text));
        EXPECT_EQ(LabelsOf(window, control),
                  *row.label ? QStringList{QString::fromUtf8(row.label)} : QStringList());
        if (IsList(row.kind)) {
            // A list that sends to the unit is announced by its label; another by its chosen item.
            // Each has its label through the labelled-by relation.
            const bool sendsToTheUnit = row.kind == Kind::DropDown && *row.label;
            // For example, NewBaudRate is a labelled drop-down, so it must be announced as "Baud
            // Rate". Port has no label, so it is announced by its item "COM1". SelectedSerial is
            // editable, so it is announced by "None" even though it has a label.
            EXPECT_EQ(Stripped(AnnouncedName(control)),
                      Stripped(QString::fromUtf8(sendsToTheUnit ? row.label : row.text)));
            EXPECT_EQ(LabelledBy(control), *row.label ? Stripped(QString::fromUtf8(row.label)) : QString());
        } else if (row.kind == Kind::ListBox) {
            // Qt gives a list box neither its label nor a relation to it: it carries the label's words.
            EXPECT_EQ(control->accessibleName(), QString::fromUtf8(row.label));
        } else if (row.kind != Kind::Label) {
            // Labels themselves are not checked for an announced name. Radar_Label is the only
            // Label row.
            EXPECT_EQ(Stripped(AnnouncedName(control)), ExpectedAccessibleName(row));
        }
        EXPECT_EQ(control->isEnabled(), ExpectedEnabled(row.enabled, false));
        // Each check box and radio must start unchecked, so no radio group opens with a
        // preselected choice.
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_FALSE(button->isChecked());
        }
    }
    // The serial number list must start with no entries.
    EXPECT_EQ(Find<QListWidget>(window, "SerialNumList")->count(), 0);
}

TEST_F(MainWindowTest, SetConnectedControlsSwitchesTheDeviceControlsAndPortChoice)
{
    TForm1 window;
    // The sequence true, false, true checks both directions of the switch. It also checks that
    // connecting again after a disconnect restores the same states.
    for (const bool connected : {true, false, true}) {
        window.SetConnectedControls(connected);
        for (const ControlRow& row : kControls) {
            EXPECT_EQ(Find(window, row.name)->isEnabled(), ExpectedEnabled(row.enabled, connected))
                << row.name << (connected ? " connected" : " disconnected");
        }
    }
}

// Grey on grey is hard to read: the identity and channel counts are shown in enabled boxes that
// take no typing and are left out of the tab chain (a click still selects their text to copy).
TEST_F(MainWindowTest, ShownValuesReadClearlyButAreOutOfTheUsersReach)
{
    TForm1 window;
    // Connected is the state in which the device controls open up. A Shown box must stay read-only
    // even then.
    window.SetConnectedControls(true);
    for (const ControlRow& row : kControls) {
        if (row.enabled != Enabled::Shown)
            continue;
        auto* box = Find<QLineEdit>(window, row.name);
        // setText still works on a read-only box, so the value set here is the one that typing
        // must leave alone. If the box accepted keys, the 'x' and the Backspace would change it.
        box->setText(QStringLiteral("QZ5"));
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QLatin1String("QZ5")) << row.name;
        EXPECT_TRUE(box->isReadOnly()) << row.name;
        // focusPolicy is a set of flags. Only the TabFocus bit must be clear, so click focus,
        // which is needed to select text for copying, may remain.
        EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus) << row.name << " is in the tab chain";
    }
}

TEST_F(MainWindowTest, EveryNameOfTheConnectedControlsIsOneControl)
{
    TForm1 window;
    // Each entry's control is looked up by objectName elsewhere. A name shared by two widgets
    // would make findChildren return both, so each name must occur exactly once.
    const auto connected =
        ConnectedControls(WindowParts::Controls(window), WindowParts::Pages(window), window.UnitSettings());
    for (const ConnectedControl& entry : connected) {
        const QString name = entry.control->objectName();
        EXPECT_EQ(window.findChildren<QWidget*>(name).size(), 1) << name.toStdString();
    }
}

QStringList Captions(const QComboBox* box)
{
    // Collects the item texts in index order, including empty ones.
    QStringList captions;
    for (int i = 0; i < box->count(); ++i)
        captions.append(box->itemText(i));
    return captions;
}

TEST_F(MainWindowTest, TheListsHoldTheirFixedCaptionsInOrder)
{
    const char* const namedProtocols[] = {
        "None",
        "Sign/Video (unused - reserved for compatibility with older units)",
        "Velmar Sign, XXX000<cr> for unlocked data and XXX<cr> for locked data",
        "Generic, XXX.X<cr>",
        "Locked Speed 1, XXX<cr>",
        "Locked Speed 2, XXX<cr>",
        "Wendril (unvailable)",
        "<D>[SSS.]<cr>",
        "<D>['S'][SS.]<cr>",
        "<D>[SSS'.'S]<cr>",
        "*DSSS.AAA<cr>",
        "*SSS.AAA<cr>",
        "[0x02][0x84][0x01][SPEED][0x01][0xAA][0x03] - Hex",
        "MIRODEX",
        "Use Custom Protocol",
        "Speed Test - right and left channels print raw speed",
        "Frequency Test - right and left channels",
        "Test Pattern - sends an assortment of ASCII characters.  This could be used to evaluate "
        "the connection between the QZ5 and a PC",
        "Signal Level - noisefloor and signal level for right and left channels",
        "Speed Lock - locked speed and raw speed are displayed",
        "Diagnostics - internal power supply voltage monitoring",
        "Frequency and Signal Strength",
        "GPR - super-fast update rate - binary protocol, sends data packet more than 150 times per "
        "second if compiled in GPR mode.",
        "GPRA - ASCII version of the above",
        "Alden version of GPRA with random data inserted",
        "RLT Testing Only",
        "ISR\u2019s - displays diagnostic ISR counters",
        "for Vehicle Tracking code development",
        "Accelerometer output.",
        "GPIO Display. Validates the status of the switch inputs.",
        "Displays contents of mcbsp.buffer[0] for both channels. This is used to verify that the "
        "L/R channels do not switch. This can be run and logged for an extended period of time.",
        "McBsp diagnostics",
        "Vpp Test - expects 0.1Vpp through 40db attenuation at 10kHz",
        "ADC Saturation monitor",
        "Task counters",
        "TLX Development",
        "All Vehicles - displays speed and direction of all vehicles that are tracked.",
        "Displays both slower and faster speeds at the same time",
        "Flash Write Debug Only",
        "QZ5 Final Unit Test",
    };
    // There are forty named captions at indices 0 to 39. Numbers 40 to 69 follow at the same
    // indices, so index 40 reads "40 (TBD)". The list ends with one empty item at index 70, making
    // 71. The ASSERT checks the expected list itself, so a miscounted table fails before the
    // comparison.
    QStringList protocols;
    for (const char* caption : namedProtocols)
        protocols.append(QString::fromUtf8(caption));
    for (int number = 40; number <= 69; ++number)
        protocols.append(QStringLiteral("%1 (TBD)").arg(number));
    protocols.append(QString());
    ASSERT_EQ(protocols.size(), 71);

    const TForm1 window;
    EXPECT_EQ(Captions(Find<QComboBox>(window, "SerialProtocol")), protocols);
    EXPECT_EQ(Captions(Find<QComboBox>(window, "NewBaudRate")),
              QStringList({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    QStringList ports;
    // The port list is COM1 through COM16, in that order.
    for (int number = 1; number <= 16; ++number)
        ports.append(QStringLiteral("COM%1").arg(number));
    EXPECT_EQ(Captions(Find<QComboBox>(window, "Port")), ports);
    EXPECT_EQ(Captions(Find<QComboBox>(window, "SelectedSerial")), QStringList({"None"}));
}

TEST_F(MainWindowTest, TheProtocolListOpensWideEnoughToReadEveryCaption)
{
    const TForm1 window;
    const auto* protocol = Find<QComboBox>(window, "SerialProtocol");
    // The closed combo's size hint stays under 600 pixels, so the long captions do not widen the
    // window. Meanwhile, the popup view's minimum width must reach the width column 0 needs, so
    // the opened list shows each caption in full.
    EXPECT_LT(protocol->sizeHint().width(), 600);
    EXPECT_GE(protocol->view()->minimumWidth(), protocol->view()->sizeHintForColumn(0));
}

TEST_F(MainWindowTest, EachRadioGroupSelectsOnItsOwn)
{
    // Both levels are sets, so neither the order of the groups nor the order of names within a
    // group matters.
    const std::set<std::set<QString>> groups = {
        {"MPH", "KPH", "MPS", "FPS"},
        {"Report_All", "Report_Approach", "Report_Recede"},
        {"Select_Fast", "Select_Strong"},
        {"Lock_Hold", "Lock_Cont"},
        {"Radar_On", "Radar_Off"},
        {"Ka", "K"},
    };
    const TForm1 window;
    // An auto-exclusive radio excludes only its siblings under the same parent. Grouping by parent
    // therefore reproduces how Qt will group them. A stray radio, a group split across two
    // parents, or two groups sharing one parent each make found differ from groups.
    std::map<const QObject*, std::set<QString>> radiosByParent;
    for (const QRadioButton* radio : window.findChildren<QRadioButton*>()) {
        EXPECT_TRUE(radio->autoExclusive()) << radio->objectName().toStdString();
        radiosByParent[radio->parent()].insert(radio->objectName());
    }
    std::set<std::set<QString>> found;
    for (const auto& [parent, radios] : radiosByParent)
        found.insert(radios);
    EXPECT_EQ(found, groups);
}

TEST_F(MainWindowTest, GeneralPagePanelsHaveNoOuterFrame)
{
    const TForm1 window;
    // The four General page panels must have no frame of their own.
    for (const char* name : {"Panel1", "Panel3", "Panel4", "Panel6"})
        EXPECT_EQ(Find<QFrame>(window, name)->frameShape(), QFrame::NoFrame) << name;
}

TEST_F(MainWindowTest, PagesComeInTabOrderWithTheirCaptions)
{
    const std::pair<const char*, const char*> pages[] = {
        {"Tab_General", "General"}, {"Tab_TLX", "TLX"},          {"Tab_TimeDate", "Time/Date"},
        {"Tab_Logs", "Logs"},       {"Tab_Master", "Master/Slave"}, {"Tab_CAS", "CAS"},
        {"Tab_Debug", "Debug"},     {"Tab_ID", "ID"},
    };
    TForm1 window;
    // The pages are unlocked first so that all eight are counted and ordered, whatever access a
    // fresh window starts with.
    testing::UnlockEveryPage(window);
    const auto* tabs = Find<QTabWidget>(window, "PageControl1");
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < tabs->count(); ++i) {
        // pages is indexed by tab position. The ASSERT on the count keeps i inside the eight-entry
        // array.
        EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(pages[i].first));
        EXPECT_EQ(tabs->tabText(i), QLatin1String(pages[i].second));
    }
}

TEST_F(MainWindowTest, MenuEntriesHaveTheirCaptionsShortcutsAndVisibility)
{
    struct Entry {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool visible;
    };
    // An empty shortcut string builds an empty QKeySequence, meaning no shortcut. Password1 is
    // hidden from the menus yet still carries Alt+Backspace.
    const Entry entries[] = {
        {"SaveConfiguration1", "Save &Configuration...", "", true},
        {"LoadConfiguration1", "&Load Configuration...", "", true},
        {"SaveSessionLog1", "&Save Session Log...", "", true},
        {"Exit1", "E&xit", "Alt+F4", true},
        {"SpeedPlot1", "&Speed Plot", "", true},
        {"Program1", "&Program", "Ctrl+P", true},
        {"About1", "&About", "", true},
        {"Password1", "Password", "Alt+Backspace", false},
    };
    const TForm1 window;
    for (const Entry& entry : entries) {
        const auto* action = window.findChild<QAction*>(QLatin1String(entry.name));
        ASSERT_NE(action, nullptr) << entry.name;
        EXPECT_EQ(action->text(), QLatin1String(entry.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(entry.shortcut)));
        EXPECT_EQ(action->isVisible(), entry.visible);
    }
    const auto* file = Find<QMenu>(window, "F1");
    EXPECT_EQ(file->title(), QLatin1String("&File"));
    QList<QAction*> fileEntries = file->actions();
    // Five actions in the File menu: three entries, a separator, then Exit.
    ASSERT_EQ(fileEntries.size(), 5);
    EXPECT_EQ(fileEntries[0], window.findChild<QAction*>("SaveConfiguration1"));
    EXPECT_EQ(fileEntries[1], window.findChild<QAction*>("LoadConfiguration1"));
    EXPECT_EQ(fileEntries[2], window.findChild<QAction*>("SaveSessionLog1"));
    EXPECT_TRUE(fileEntries[3]->isSeparator());
    EXPECT_EQ(fileEntries[4], window.findChild<QAction*>("Exit1"));
    const auto* view = Find<QMenu>(window, "View1");
    EXPECT_EQ(view->title(), QLatin1String("&View"));
    EXPECT_EQ(view->actions(), QList<QAction*>({window.findChild<QAction*>("SpeedPlot1")}));
    // Program and About are entries of the menu bar itself, not sub-menus.
    const QList<QAction*> bar = Find<QMenuBar>(window, "MainMenu1")->actions();
    ASSERT_EQ(bar.size(), 5);
    // menuAction is the action that stands for a QMenu in the bar. Comparing it checks where each
    // menu sits.
    EXPECT_EQ(bar[0], file->menuAction());
    EXPECT_EQ(bar[1], view->menuAction());
    EXPECT_EQ(bar[2], window.findChild<QAction*>("Program1"));
    EXPECT_EQ(bar[3], window.findChild<QAction*>("About1"));
    EXPECT_EQ(bar[2]->menu(), nullptr);
    EXPECT_EQ(bar[3]->menu(), nullptr);
}

// The named controls of the window as shown, other than the containers.
QList<QWidget*> ShownControls(QWidget& window)
{
    // Keeps only leaf control classes. It drops unnamed widgets and Qt's own "qt_" children. It
    // also drops anything not visible, and since isVisible needs every ancestor visible, only the
    // current page's controls and those outside the tabs remain.
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QListWidget*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
        const QString name = widget->objectName();
        if (control && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && widget->isVisible())
            controls.append(widget);
    }
    return controls;
}

TEST_F(MainWindowTest, OnEveryPageNothingIsCutOffOrOverlaps)
{
    TForm1 window;
    testing::UnlockEveryPage(window);
    auto* tabs = Find<QTabWidget>(window, "PageControl1");
    ASSERT_EQ(tabs->count(), 8);
    // These three start hidden. They are shown here so their places are checked as well.
    for (const char* hidden : {"QuickCon", "pwd", "password"})
        Find(window, hidden)->show();
    window.show();
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Lets pending show and layout events run, so the geometry read below is current.
        QApplication::processEvents();
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        const QList<QWidget*> controls = ShownControls(window);
        // More than twenty controls on every page guards against a filter that silently finds too
        // few. The controls outside the tabs count toward this total.
        EXPECT_GT(controls.size(), 20);
        for (const QWidget* control : controls) {
            // The control's rectangle is mapped into window coordinates. It must lie wholly inside
            // the window and be at least its minimum size hint in both directions.
            const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
            const std::string name = control->objectName().toStdString();
            EXPECT_TRUE(window.rect().contains(area)) << name;
            EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
            for (const QWidget* other : controls) {
                const QRect otherArea(other->mapTo(&window, QPoint(0, 0)), other->size());
                // A child lies inside its ancestor, so such pairs are skipped. Every other pair is
                // checked both ways round, so one overlap is reported twice.
                if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control)) {
                    EXPECT_FALSE(area.intersects(otherArea))
                        << name << " / " << other->objectName().toStdString();
                }
            }
        }
    }
}

// A label cut short by its box ends inside a word of the item's name ("Sample Frequency Divid").
TEST_F(MainWindowTest, NoLabelOfASettingEndsInsideAWordOfItsName)
{
    const TForm1 window;
    for (const config::SettingBinding& binding : config::SettingBindings()) {
        // Splits the setting's key into words on spaces. The key is Latin-1 text given with an
        // explicit length.
        const QStringList keyWords = QString::fromLatin1(binding.key.data(), qsizetype(binding.key.size())).split(' ');
        for (std::string_view name : binding.controls) {
            for (const QString& label : LabelsOf(window, Find(window, std::string(name).c_str()))) {
                // Takes the last word of the stripped label, lowercased. If a key word were
                // "divider", a label ending "Divid" gives "divid", a proper prefix, and fails. A
                // label ending "Divider" gives an equal word and passes. The comparison with the
                // key word is case-sensitive.
                const QString lastWord = Stripped(label).split(' ').last().toLower();
                for (const QString& keyWord : keyWords) {
                    EXPECT_FALSE(keyWord != lastWord && keyWord.startsWith(lastWord))
                        << label.toStdString() << " stops inside \"" << keyWord.toStdString() << "\"";
                }
            }
        }
    }
}

TEST_F(MainWindowTest, WindowHasAFixedSizeWithoutMaximiseBox)
{
    const TForm1 window;
    // Equal minimum and maximum sizes fix the window's size. The window must be at least 777
    // pixels wide, with a minimise box but no maximise box.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_GE(window.width(), 777);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainWindowTest, TabWalksFromThePortChoiceThroughThePageToTheButtons)
{
    TForm1 window;
    window.show();
    QStringList order;
    // Follows the focus chain from the window until it comes back round to it. Only visible,
    // tab-reachable, named widgets are kept. Widgets on hidden pages and Qt's internal children
    // drop out. The order must start at Port, reach Connect before the first General page control,
    // finish the page before ClearWindow, and end at Defaults.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain()) {
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().startsWith("qt_"))
            order.append(widget->objectName());
    }
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.front(), QLatin1String("Port"));
    EXPECT_LT(order.indexOf("Connect"), order.indexOf("MPH"));
    EXPECT_LT(order.indexOf("ZeroSuppress"), order.indexOf("ClearWindow"));
    EXPECT_EQ(order.back(), QLatin1String("Defaults"));
}

}  // namespace
}  // namespace qz5::app
