#pragma once

#include <QString>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace qz5::link {

// The window's controls that the link works.
struct LinkControls {
    QComboBox* port;
    QLineEdit* baud;  // Enter in it connects
    QPushButton* connect;
    QPushButton* getInfo;
    QCheckBox* quickConnect;
    QComboBox* selectedSerial;  // the unit that commands are addressed to
    QCheckBox* logTestRepeat;   // cleared when the link goes down
    QStatusBar* statusBar;      // why the link failed goes beside the status text
};

// The window's connected state, its connected look and its status text, as the link changes them.
// Called on the window thread.
class ConnectionLook {
public:
    virtual ~ConnectionLook() = default;
    virtual bool Connected() const = 0;
    virtual void SetConnected(bool connected) = 0;
    // Enables the device controls and disables Port and Baud when `on`, the reverse otherwise.
    virtual void SetConnectedControls(bool on) = 0;
    virtual void SetStatusText(const QString& text) = 0;
};

// What a report of the unit shows outside the link's own controls. Called on the window thread.
class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    // One key/value pair of the report, in the control of its setting.
    virtual void ApplyReportPair(const std::string& key, const std::string& value) = 0;
    virtual void ShowCopyright(const QString& line) = 0;
    // Whether a report line that fits no rule is shown in the Output pane (to engineers).
    virtual bool ShowsUnrecognisedLines() const = 0;
    // Hides the Time/Date and TLX pages; the report shows them again when it qualifies them.
    virtual void HideReportedPages() = 0;
};

}  // namespace qz5::link
