#include "firmware/widgets/TProgramForm.h"

#include "common/widgets/ErrorBox.h"
#include "common/widgets/UnitText.h"
#include "firmware/FirmwareDetails.h"
#include "firmware/ProgrammingMessages.h"
#include "firmware/widgets/FirmwareFileDialog.h"
#include "link/PortMap.h"
#include "link/PortProblem.h"
#include "settings/SettingsStore.h"
#include "ui_TProgramForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>
#include <initializer_list>
#include <mutex>

namespace qz5::firmware {
namespace {

constexpr int kDialogPathLength = 255;

// A screen reader announces the programming window as a window: a plain widget would be a
// "filler" in the window list.
QAccessibleInterface* ProgrammingWindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TProgramForm::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

// Admits one press of the window's buttons at a time.
class TProgramForm::Press {
public:
    explicit Press(TProgramForm& form) : form_(form), admitted_(!form.pressing_) { form_.pressing_ = true; }
    ~Press()
    {
        if (admitted_)
            form_.pressing_ = false;
    }
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;
    bool Admitted() const { return admitted_; }

private:
    TProgramForm& form_;
    const bool admitted_;
};

// While a press waits, its buttons are disabled, so that every path shows and announces that they
// take nothing; the focus comes back to where it was.
class TProgramForm::Waiting {
public:
    explicit Waiting(TProgramForm& form) : form_(form), focus_(form.focusWidget()) { SetEnabled(false); }
    ~Waiting()
    {
        SetEnabled(true);
        if (focus_ && form_.isActiveWindow())
            focus_->setFocus();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    void SetEnabled(bool enabled)
    {
        for (QWidget* button : std::initializer_list<QWidget*>{form_.ui_->program, form_.ui_->abort, form_.ui_->SelectFile})
            button->setEnabled(enabled);
    }

    TProgramForm& form_;
    QPointer<QWidget> focus_;
};

TProgramForm::TProgramForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TProgramForm>()),
      pickFile_(PickFirmwareFile), records_(std::make_shared<const RecordList>())
{
    static std::once_flag accessibleAsWindow;
    std::call_once(accessibleAsWindow, [] { QAccessible::installFactory(ProgrammingWindowAccessible); });
    ui_->setupUi(this);
    move(100, 100);
    ui_->status->clear();
    ShowRetries(0);
    connect(ui_->program, &QPushButton::clicked, this, &TProgramForm::programClick);
    connect(ui_->abort, &QPushButton::clicked, this, &TProgramForm::abortClick);
    connect(ui_->SelectFile, &QPushButton::clicked, this, &TProgramForm::SelectFileClick);
    connect(this, &TProgramForm::DownloadEnded, this, &TProgramForm::ShowRunEnd);
    if (const auto saved = settings::RestoreFilePath())
        ui_->filepath->setText(*saved);
    LoadSRecordFile();
}

TProgramForm::~TProgramForm()
{
    thread_.reset();  // its reports go to this window: it ends while the window is whole
}

void TProgramForm::AttachMainWindow(QComboBox* port, QWidget* connectButton)
{
    port_ = port;
    connectButton_ = connectButton;
}

// A file that cannot be used leaves nothing loaded, and the reason shows under the status; the one
// that ends inside a record is also reported in a box, and the program goes on.
void TProgramForm::LoadSRecordFile()
{
    records_ = std::make_shared<const RecordList>();  // the old records go before the new are read
    ui_->status->setText(common::FromUnit(kLoadingFile));
    const QString path = ui_->filepath->text();
    LoadedFile loaded = firmware::LoadSRecordFile(QFile::encodeName(path).toStdString());
    if (loaded.outcome == LoadOutcome::ReadError)
        ShowReadError();
    ShowFileDetails(loaded, path.isEmpty());
    records_ = std::make_shared<const RecordList>(std::move(loaded.records));
    SetRecordCount(records_->size());
    ui_->status->setText(common::FromUnit(LoadStatusText(records_->size(), path.isEmpty())));
}

// The bar's maximum is the record count, and a new file starts it empty. With nothing loaded it
// stays an empty bar: a range of 0 to 0 would make it a busy indicator.
void TProgramForm::SetRecordCount(std::size_t count)
{
    ui_->ProgressBar->setValue(0);  // before the range shrinks: a value past it would become -1
    ui_->ProgressBar->setMaximum(count > 0 ? int(count) : 1);
}

void TProgramForm::ShowFileDetails(const LoadedFile& loaded, bool pathEmpty)
{
    if (loaded.outcome == LoadOutcome::Loaded)
        ui_->fileDetails->setText(QString::fromStdString(DetailsText(DescribeFirmware(loaded.records))));
    else
        ui_->fileDetails->setText(pathEmpty ? QString() : common::FromUnit(LoadProblemText(loaded.problem)));
}

// Shown once the event loop runs, so that at start-up the box comes after the main window, over it.
void TProgramForm::ShowReadError()
{
    if (readErrorBox_) {
        readErrorBox_->raise();
        return;
    }
    if (std::exchange(readErrorPosted_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        readErrorPosted_ = false;
        QWidget* over = isVisible() || !parentWidget() ? this : parentWidget()->window();
        readErrorBox_ = common::ShowErrorBox(over, QStringLiteral("Read Error (#100)"), QStringLiteral("ERROR"));
    });
}

void TProgramForm::SelectFileClick()
{
    const Press press(*this);
    if (press.Admitted())
        PickAndLoad();
}

void TProgramForm::PickAndLoad()
{
    std::optional<QString> picked;
    {
        const Waiting waiting(*this);
        picked = pickFile_(ui_->filepath->text().left(kDialogPathLength));
    }
    if (!picked) {
        ui_->filepath->clear();
        return;
    }
    StopThread();  // the new file must not replace the records under a running download
    ui_->filepath->setText(*picked);
    if (!settings::SaveFilePath(*picked))
        common::ShowErrorBox(nullptr, QStringLiteral("Altered Values Not Set"), QStringLiteral("CS_ERROR"));
    LoadSRecordFile();
}

void TProgramForm::programClick()
{
    const Press press(*this);
    if (!press.Admitted())
        return;
    StopThread();
    if (ui_->filepath->text().isEmpty())
        PickAndLoad();
    else
        LoadSRecordFile();
    if (records_->empty())
        return;
    ui_->ProgressBar->setValue(0);
    ui_->pace->clear();
    downloading_ = records_;
    {
        std::lock_guard guard(progressMutex_);
        paceClock_.emplace(*downloading_);
        runStartedAt_ = std::chrono::steady_clock::now();
        succeededAfter_.reset();
    }
    thread_.reset();
    runPortName_ = port_ ? port_->currentText().toStdString() : std::string();
    runDevice_ = PortDevice();
    thread_ = std::make_unique<TProThread>(runDevice_, records_, static_cast<ProgrammingView&>(*this), line_);
}

void TProgramForm::abortClick()
{
    const Press press(*this);
    if (!press.Admitted() || !thread_)
        return;
    StopThread();
    thread_.reset();
    ui_->status->setText(QStringLiteral("Aborted"));
}

void TProgramForm::Program1Click()
{
    SetConnectEnabled(false);
    show();
    raise();
    activateWindow();
}

void TProgramForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // restored from the task bar: no new showing
    ui_->ProgressBar->setValue(0);
    StopThread();
    SetConnectEnabled(false);
}

// A close while a press waits would stop the download under it: the window stays until it is done.
void TProgramForm::closeEvent(QCloseEvent* event)
{
    if (pressing_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TProgramForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TProgramForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;  // minimised
    StopThread();
    thread_.reset();
    SetConnectEnabled(true);
}

// The download never waits for the window, so waiting for it here cannot deadlock; the window
// keeps painting meanwhile but takes no input, so no handler runs twice.
void TProgramForm::StopThread()
{
    if (!thread_)
        return;
    thread_->Terminate();
    if (!thread_->Ended()) {
        const Waiting waiting(*this);
        QEventLoop loop;
        connect(this, &TProgramForm::DownloadEnded, &loop, &QEventLoop::quit);
        if (!thread_->Ended())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    thread_->WaitFor();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);  // its last reports
}

std::optional<std::string> TProgramForm::PortDevice() const
{
    if (!port_)
        return std::nullopt;
    return link::PortMap(settings::SettingsStore().PortEntries()).DeviceFor(port_->currentText().toStdString());
}

void TProgramForm::SetConnectEnabled(bool enabled)
{
    if (connectButton_)
        connectButton_->setEnabled(enabled);
}

void TProgramForm::ShowStatus(std::string_view message)
{
    QMetaObject::invokeMethod(
        this, [this, text = common::FromUnit(message)] { ui_->status->setText(text); }, Qt::QueuedConnection);
}

void TProgramForm::ShowProgress()
{
    Progress progress;
    {
        std::lock_guard guard(progressMutex_);
        progress = progress_;
        progressPosted_ = false;
    }
    ui_->ProgressBar->setValue(progress.recordNumber);
    ShowRetries(progress.retryCount);
    if (progress.pace)
        ui_->pace->setText(QString::fromStdString(PaceText(*progress.pace)));
}

// A screen reader reads the count with its caption, as the window shows them side by side.
void TProgramForm::ShowRetries(int count)
{
    ui_->retries->setText(QString::number(count));
    ui_->retries->setAccessibleName(ui_->Label3->text() + QLatin1Char(' ') + ui_->retries->text());
}

// Records per second and the time left mean something only while a download runs; after a
// download that succeeded, its total time takes their place.
void TProgramForm::ShowRunEnd()
{
    std::optional<std::chrono::steady_clock::duration> took;
    {
        std::lock_guard guard(progressMutex_);
        took = succeededAfter_;
    }
    if (took)
        ui_->pace->setText(QStringLiteral("Done in ") +
                           QString::fromStdString(MinutesAndSeconds(std::chrono::ceil<std::chrono::seconds>(*took))));
    else
        ui_->pace->clear();
}

void TProgramForm::ReportStatus(int code)
{
    if (code == status::kSuccess) {
        std::lock_guard guard(progressMutex_);
        succeededAfter_ = std::chrono::steady_clock::now() - runStartedAt_;
    }
    ShowStatus(StatusMessage(code));
}

void TProgramForm::ReportError(int code)
{
    {
        std::lock_guard guard(progressMutex_);
        succeededAfter_.reset();  // a stop after the success: the run did not end with it
    }
    ShowStatus(ErrorMessage(code));
}

// The reason goes beside the status in a box of its own, in words a technician can act on.
void TProgramForm::ReportPortProblem(std::optional<link::OpenFailure> failure)
{
    QMetaObject::invokeMethod(
        this,
        [this, failure] {
            const std::string why =
                failure ? link::DescribeOpenFailure(*failure, runPortName_, runDevice_.value_or(""), line_.lineRate)
                        : link::DescribeUnmappedPort(runPortName_);
            common::ShowErrorBox(this, QString::fromStdString(why), QStringLiteral("Program"));
        },
        Qt::QueuedConnection);
}

void TProgramForm::ReportLineLost()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            common::ShowErrorBox(this,
                              QStringLiteral("The device of %1 (%2) went away during the download: check "
                                             "the cable or the USB adapter, then program again.")
                                  .arg(QString::fromStdString(runPortName_), QString::fromStdString(runDevice_.value_or(""))),
                              QStringLiteral("Program"));
        },
        Qt::QueuedConnection);
}

// Only the latest progress matters: one report at a time is on its way to the window. The time
// is taken here, so the pace does not depend on when the window gets to show it.
void TProgramForm::ReportProgress(int recordNumber, int retryCount)
{
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard guard(progressMutex_);
        paceClock_->Report({recordNumber, now});
        progress_ = {recordNumber, retryCount, paceClock_->Pace()};
        if (std::exchange(progressPosted_, true))
            return;
    }
    QMetaObject::invokeMethod(this, [this] { ShowProgress(); }, Qt::QueuedConnection);
}

void TProgramForm::RunEnded()
{
    QMetaObject::invokeMethod(this, [this] { emit DownloadEnded(); }, Qt::QueuedConnection);
}

}  // namespace qz5::firmware
