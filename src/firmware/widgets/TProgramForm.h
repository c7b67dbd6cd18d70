#pragma once

#include "firmware/DownloadPace.h"
#include "firmware/TProThread.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QComboBox;
class QMessageBox;
namespace Ui {
class TProgramForm;
}

namespace qz5::firmware {

// The programming window: the S-record file to download, the download's status, its resend
// count and its progress. Created once at start-up, when it restores and loads the last file, and
// hidden until the Program menu shows it. At most one download runs; it is stopped and waited for
// before the file is read again, and whenever the window is shown or hidden.
// While a press waits (a download stopping, the file dialog), the window's buttons are disabled and
// any other press, by whatever path it comes (an accessibility action, a queued call), is refused:
// no handler of the window runs inside another.
class TProgramForm : public QWidget, private ProgrammingView {
    Q_OBJECT

public:
    explicit TProgramForm(QWidget* parent = nullptr);
    ~TProgramForm() override;

    // port: the main window's port choice, read when a download starts; connectButton: disabled
    // while this window is shown, since the download needs the port for itself.
    void AttachMainWindow(QComboBox* port, QWidget* connectButton);

    // Asks for a file to open; nothing when the user cancels. Tests replace the file dialog.
    using FilePicker = std::function<std::optional<QString>(const QString& initialPath)>;
    void SetFilePicker(FilePicker picker) { pickFile_ = std::move(picker); }
    void SetProgrammingLine(ProgrammingLine line) { line_ = std::move(line); }

    void LoadSRecordFile();
    void SelectFileClick();
    void programClick();
    void abortClick();
    // The Program menu: the window is shown and Connect disabled (the caller has disconnected).
    void Program1Click();

signals:
    // A download has made its last report.
    void DownloadEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Press;
    class Waiting;

    struct Progress {
        int recordNumber = 0;
        int retryCount = 0;
        std::optional<DownloadPace> pace;
    };

    void PickAndLoad();
    // Terminate and WaitFor: the reports of the stopped run are shown before this returns.
    void StopThread();
    void SetRecordCount(std::size_t count);
    void ShowFileDetails(const LoadedFile& loaded, bool pathEmpty);
    // One box at a time, over the window the user looks at (the main window at start-up).
    void ShowReadError();
    void ShowRetries(int count);
    void ShowRunEnd();
    std::optional<std::string> PortDevice() const;
    void ShowStatus(std::string_view message);
    void ShowProgress();
    void SetConnectEnabled(bool enabled);

    // ProgrammingView, called on the download's thread.
    void ReportStatus(int code) override;
    void ReportError(int code) override;
    void ReportPortProblem(std::optional<link::OpenFailure> failure) override;
    void ReportLineLost() override;
    void ReportProgress(int recordNumber, int retryCount) override;
    void RunEnded() override;

    std::unique_ptr<Ui::TProgramForm> ui_;
    QComboBox* port_ = nullptr;
    QPointer<QWidget> connectButton_;
    FilePicker pickFile_;
    ProgrammingLine line_;
    std::shared_ptr<const RecordList> records_;
    std::shared_ptr<const RecordList> downloading_;  // the records of the current download

    bool pressing_ = false;  // a press of program, abort or SelectFile is running
    QPointer<QMessageBox> readErrorBox_;
    bool readErrorPosted_ = false;

    std::mutex progressMutex_;
    Progress progress_;           // the latest progress report, shown at most once per paint...
    bool progressPosted_ = false;  // ...while one is on its way to the window
    std::optional<PaceClock> paceClock_;  // of the current download
    std::chrono::steady_clock::time_point runStartedAt_;
    std::optional<std::chrono::steady_clock::duration> succeededAfter_;
    std::string runPortName_;                // the port name the current download opens
    std::optional<std::string> runDevice_;   // and the device it maps to

    std::unique_ptr<TProThread> thread_;  // last: stopped before the fields it reports into go
};

}  // namespace qz5::firmware
