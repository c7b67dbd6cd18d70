/*
 * Adds the session log entries to the File menu and carries them out. Saving writes the link's
 * whole log into a chosen file at once; logging hands the link an open file that takes each line
 * as it crosses. The entry's text and status tip follow loggingTo_, set only once the link holds
 * the file and cleared when it lets it go. A failure on the file's own thread comes back through a
 * queued call and ends the logging.
 */
#include "link/widgets/SessionLogMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <sstream>

#include "common/widgets/ErrorBox.h"
#include "link/Link.h"
#include "link/SessionLogFile.h"
#include "common/WholeFile.h"

namespace qz5::link {

namespace {

QString SuggestedName(const char* kind)
{
    // Names the file after its kind and the local time, as "qz5-traffic-yyyyMMdd-HHmmss.log" with
    // the digits filled in.
    return QStringLiteral("qz5-%1-%2.log")
        .arg(QLatin1String(kind), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString AskForLogFile(QWidget* parent, const QString& title, const char* kind)
{
    return QFileDialog::getSaveFileName(parent, title, SuggestedName(kind), QObject::tr("Log files (*.log *.txt);;All files (*)"));
}

// Right after "Save Session Log...", in the File menu.
void InsertAfter(QMenu& menu, QAction* anchor, QAction* action)
{
    const QList<QAction*> actions = menu.actions();
    // A missing anchor gives -1 + 1 = 0 and an anchor at the end gives the list's size; in both
    // cases nullptr appends the entry at the end.
    const qsizetype next = actions.indexOf(anchor) + 1;
    menu.insertAction(next > 0 && next < actions.size() ? actions.at(next) : nullptr, action);
}

}  // namespace

SessionLogMenu::SessionLogMenu(QWidget& window, QMenu& fileMenu, QAction& saveSessionLog, Link& link)
    : QObject(&window), window_(window), link_(link), logToFile_(new QAction(this))
{
    logToFile_->setObjectName(QStringLiteral("LogSessionToFile1"));
    InsertAfter(fileMenu, &saveSessionLog, logToFile_);
    ShowLoggingState();
    // The existing Save Session Log entry is served here as well.
    connect(&saveSessionLog, &QAction::triggered, this, &SessionLogMenu::SaveSessionLogClick);
    connect(logToFile_, &QAction::triggered, this, &SessionLogMenu::LogSessionToFileClick);
}

void SessionLogMenu::SaveSessionLogClick()
{
    const QString path = AskForLogFile(&window_, tr("Save Session Log"), "session");
    if (!path.isEmpty())
        SaveTo(path);
}

bool SessionLogMenu::SaveTo(const QString& path)
{
    std::ostringstream text;
    link_.Log().Write(text);
    // An empty result means the file was written; otherwise it holds the reason shown in the box.
    const auto failure = common::WriteFileWhole(path.toStdString(), text.str());
    if (failure)
        common::ShowErrorBox(&window_, tr("Unable to save the session log to %1: %2").arg(path, QString::fromStdString(*failure)));
    return !failure;
}

void SessionLogMenu::LogSessionToFileClick()
{
    // The one entry toggles: while logging it stops, otherwise it asks for a file.
    if (Logging()) {
        StopLogging();
        return;
    }
    const QString path = AskForLogFile(&window_, tr("Log Session To File"), "traffic");
    if (!path.isEmpty())
        StartLoggingTo(path);
}

bool SessionLogMenu::StartLoggingTo(const QString& path)
{
    // The file's thread reports a failure through the application object, which outlives this menu;
    // the menu, if it is still there, takes it on the window thread.
    const QPointer<SessionLogMenu> menu(this);
    // The QPointer lets a failure that arrives after the menu is gone be dropped rather than reach
    // a destroyed object.
    const auto failed = [menu](const std::string& why) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [menu, why = QString::fromStdString(why)] {
                if (menu)
                    menu->LoggingFailed(why);
            },
            Qt::QueuedConnection);
    };
    std::string why;
    // When no file comes back, Open has put the reason in `why`.
    auto file = SessionLogFile::Open(path.toStdString(), failed, why);
    if (!file) {
        common::ShowErrorBox(&window_, QString::fromStdString(why));
        return false;
    }
    // The link's log takes the file; from here the menu keeps only its path.
    link_.Log().LogToFile(std::move(file));
    loggingTo_ = path;
    ShowLoggingState();
    return true;
}

void SessionLogMenu::StopLogging()
{
    // Handing nullptr ends the writing to the file.
    link_.Log().LogToFile(nullptr);
    loggingTo_.clear();
    ShowLoggingState();
}

void SessionLogMenu::LoggingFailed(const QString& why)
{
    // Stopping first means the entry already reads "Log Session To File..." while the box is open.
    StopLogging();
    common::ShowErrorBox(&window_, why);
}

void SessionLogMenu::ShowLoggingState()
{
    logToFile_->setText(Logging() ? tr("S&top Logging Session") : tr("Log Session &To File..."));
    logToFile_->setStatusTip(Logging() ? tr("Logging every line to %1").arg(loggingTo_) : QString());
}

}  // namespace qz5::link
