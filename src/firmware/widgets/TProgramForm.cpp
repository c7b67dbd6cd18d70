#include "firmware/widgets/TProgramForm.h"

#include "app/ErrorBox.h"
#include "firmware/DownloadPace.h"
#include "firmware/ProgrammingMessages.h"
#include "firmware/widgets/FirmwareFileDialog.h"
#include "link/PortMap.h"
#include "link/PortProblem.h"
#include "settings/SettingsStore.h"
#include "ui_TProgramForm.h"

#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QShowEvent>

namespace qz5::firmware {
namespace {

constexpr int kDialogPathLength = 255;

QString TextOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

TProgramForm::TProgramForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TProgramForm>()),
      pickFile_(PickFirmwareFile), records_(std::make_shared<const RecordList>())
{
    ui_->setupUi(this);
    move(100, 100);
    ui_->status->clear();
    // The count alone would be read out as a bare number: it is named by the label beside it.
    ui_->retries->setAccessibleName(ui_->Label3->text().chopped(1));
    connect(ui_->program, &QPushButton::clicked, this, &TProgramForm::programClick);
    connect(ui_->abort, &QPushButton::clicked, this, &TProgramForm::abortClick);
    connect(ui_->SelectFile, &QPushButton::clicked, this, &TProgramForm::SelectFileClick);
    // Records per second and the time left mean something only while a download runs.
    connect(this, &TProgramForm::DownloadEnded, ui_->pace, &QLabel::clear);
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

// A file that cannot be used leaves nothing loaded; the one that ends inside a record is also
// reported in a box, and the program goes on.
void TProgramForm::LoadSRecordFile()
{
    records_ = std::make_shared<const RecordList>();  // the old records go before the new are read
    ui_->status->setText(TextOf(kLoadingFile));
    const QString path = ui_->filepath->text();
    LoadedFile loaded = firmware::LoadSRecordFile(QFile::encodeName(path).toStdString());
    if (loaded.outcome == LoadOutcome::ReadError)
        app::ShowErrorBox(nullptr, QStringLiteral("Read Error (#100)"), QStringLiteral("ERROR"));
    records_ = std::make_shared<const RecordList>(std::move(loaded.records));
    SetRecordCount(records_->size());
    ui_->status->setText(TextOf(LoadStatusText(records_->size(), path.isEmpty())));
}

// The bar's maximum is the record count. With nothing loaded it stays an empty bar: a range of
// 0 to 0 would make it a busy indicator.
void TProgramForm::SetRecordCount(std::size_t count)
{
    ui_->ProgressBar->setMaximum(count > 0 ? int(count) : 1);
}

void TProgramForm::SelectFileClick()
{
    const auto picked = pickFile_(ui_->filepath->text().left(kDialogPathLength));
    if (!picked) {
        ui_->filepath->clear();
        return;
    }
    StopThread();  // the new file must not replace the records under a running download
    ui_->filepath->setText(*picked);
    if (!settings::SaveFilePath(*picked))
        app::ShowErrorBox(nullptr, QStringLiteral("Altered Values Not Set"), QStringLiteral("CS_ERROR"));
    LoadSRecordFile();
}

void TProgramForm::programClick()
{
    StopThread();
    if (ui_->filepath->text().isEmpty())
        SelectFileClick();
    else
        LoadSRecordFile();
    if (records_->empty())
        return;
    ui_->ProgressBar->setValue(0);
    ui_->pace->clear();
    downloading_ = records_;
    {
        std::lock_guard guard(progressMutex_);
        firstRecordAt_.reset();
    }
    thread_.reset();
    runPortName_ = port_ ? port_->currentText().toStdString() : std::string();
    runDevice_ = PortDevice();
    thread_ = std::make_unique<TProThread>(runDevice_, records_, static_cast<ProgrammingView&>(*this), line_);
}

void TProgramForm::abortClick()
{
    if (!thread_)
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
        this, [this, text = TextOf(message)] { ui_->status->setText(text); }, Qt::QueuedConnection);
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
    ui_->retries->setText(QString::number(progress.retryCount));
    ShowPace(progress);
}

void TProgramForm::ShowPace(const Progress& progress)
{
    if (const auto pace = EstimatePace(*downloading_, progress.recordNumber, progress.sinceFirstRecord))
        ui_->pace->setText(QString::fromStdString(PaceText(*pace)));
}

void TProgramForm::ReportStatus(int code)
{
    ShowStatus(StatusMessage(code));
}

void TProgramForm::ReportError(int code)
{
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
            app::ShowErrorBox(this, QString::fromStdString(why), QStringLiteral("Program"));
        },
        Qt::QueuedConnection);
}

void TProgramForm::ReportLineLost()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            app::ShowErrorBox(this,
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
        if (!firstRecordAt_)
            firstRecordAt_ = now;
        progress_ = {recordNumber, retryCount, now - *firstRecordAt_};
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
