#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace qz5::link {

class Link;

// The File menu's session log entries: "Save Session Log..." writes everything that crossed the
// line in this session into a file; "Log Session To File..." writes each line to a file as it
// crosses the line, until the user stops it (the same entry, then "Stop Logging Session").
class SessionLogMenu : public QObject {
    Q_OBJECT
public:
    // The entries sit in `fileMenu`, the second right after `saveSessionLog`; their dialogs and error
    // boxes belong to `window`.
    SessionLogMenu(QWidget& window, QMenu& fileMenu, QAction& saveSessionLog, Link& link);

    // Writes the session log to `path` whole or not at all; a failure is shown in an error box.
    bool SaveTo(const QString& path);
    // Logs every line from now on to `path` (created or emptied); a failure is shown in an error box.
    bool StartLoggingTo(const QString& path);
    void StopLogging();
    bool Logging() const { return !loggingTo_.isEmpty(); }

private:
    void SaveSessionLogClick();
    void LogSessionToFileClick();
    void LoggingFailed(const QString& why);
    void ShowLoggingState();

    QWidget& window_;
    Link& link_;
    QAction* logToFile_;
    QString loggingTo_;  // the file being written, empty when not logging
};

}  // namespace qz5::link
