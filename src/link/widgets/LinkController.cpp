#include "link/widgets/LinkController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include "app/ActionGate.h"
#include "common/widgets/EnterKey.h"
#include "common/widgets/ErrorBox.h"
#include "app/TForm1.h"
#include "app/TabPages.h"
#include "../../app/ui_TForm1.h"
#include "common/widgets/UnitText.h"
#include "config/widgets/ConfigurationReport.h"
#include "config/widgets/SettingsControls.h"
#include "link/PortMap.h"
#include "link/widgets/StatusReason.h"
#include "settings/SettingsStore.h"

namespace qz5::link {

using common::FromUnit;

namespace {

// What the receive thread may hand over before it waits for the window: some 1300 speed lines.
constexpr std::size_t kReceivedBacklogBytes = 16 * 1024;
// The window takes the received text this long after the first piece: a streaming unit's lines are
// shown several at a time, at no visible delay, and a flood cannot keep the window from its input.
constexpr int kReceivedTakeDelayMs = 50;

bool IsEnter(QEvent* event)
{
    return event->type() == QEvent::KeyPress && common::IsEnter(static_cast<QKeyEvent*>(event)->key());
}

}  // namespace

LinkController::LinkController(TForm1& form)
    : QObject(nullptr),
      form_(form),
      received_(kReceivedBacklogBytes),
      reason_(new StatusReason(*form.Controls().Status)),
      link_(std::make_unique<Link>(static_cast<LinkView&>(*this)))
{
    connect(form_.Controls().Connect, &QPushButton::clicked, this, &LinkController::ConnectClick);
    connect(form_.Controls().RegetInfo, &QPushButton::clicked, this, &LinkController::RegetInfoClick);
    form_.Controls().Baud->installEventFilter(this);

    auto* selected = form_.Pages().master->ui().SelectedSerial;
    selected->setInsertPolicy(QComboBox::NoInsert);  // the list holds only what was added to it
    connect(selected, &QComboBox::currentIndexChanged, this, &LinkController::RememberSelectedSerial);
    connect(selected, &QComboBox::editTextChanged, this, &LinkController::RememberSelectedSerial);
    RememberSelectedSerial();

    form_.SetCommandSender([this](const std::string& line) { link_->SendDeviceCommand(line); });
    form_.Settings().SetQueryRunner([this](const config::SettingsControls::QueryJob& job) {
        RunTransaction([this, job] { job(*link_, *this); });
    });
    ShowPortDevicesAsTips(CurrentPortMap());
}

LinkController::~LinkController()
{
    form_.Gate().Stop();
    received_.Close();  // a receive thread waiting for the window must not keep the link from closing
    // A sequence under way may be waiting for the window thread: serve it until it has ended.
    while (!link_->TransactionsIdle()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    link_.reset();
    form_.SetCommandSender({});
    form_.Settings().SetQueryRunner({});
}

bool LinkController::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnter(event)) {
        ConnectClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool LinkController::Busy() const
{
    return form_.Gate().Held();
}

void LinkController::ConnectClick()
{
    form_.Gate().Act([this] {
        if (!form_.Controls().Connect->isEnabled())
            return;
        if (form_.Connected())
            Disconnect(*link_, *this);
        else
            StartConnecting();
    });
}

void LinkController::StartConnecting()
{
    SetStatus(QStringLiteral("Connecting"));
    form_.Controls().Port->setEnabled(false);
    form_.Controls().Baud->setEnabled(false);
    SetConnectCaption(QStringLiteral("Disconnect"));
    auto* port = form_.Controls().Port;
    portIndexBeforeAttempt_ = port->currentIndex();
    const PortMap ports = CurrentPortMap();
    ShowPortDevicesAsTips(ports);

    const std::string portName = port->currentText().toStdString();
    attemptedPort_ = port->currentText() + QStringLiteral(" (") +
                     QString::fromStdString(ports.DeviceFor(portName).value_or("")) + QStringLiteral(")");
    const ConnectRequest request{ports.DeviceFor(portName).value_or(""),
                                 form_.Controls().Baud->text().toStdString(),
                                 form_.Controls().QuickCon->isChecked(), portName};
    RunTransaction([this, request] { Connect(*link_, *this, request); });
}

void LinkController::RegetInfoClick()
{
    RunTransaction([this] { GetInfo(*link_, *this); });
}

void LinkController::RunTransaction(std::function<void()> job)
{
    if (form_.Gate().MayAct())
        QueueTransaction(std::move(job));
}

// A lost line queues its sequence behind one under way: input stays held off until both end.
void LinkController::QueueTransaction(std::function<void()> job)
{
    form_.Gate().Hold();
    link_->PostTransaction([this, job = std::move(job)] {
        job();
        QMetaObject::invokeMethod(
            this,
            [this] {
                form_.Gate().Release();
                emit TransactionFinished();
            },
            Qt::QueuedConnection);
    });
}

void LinkController::RunOnWindow(const std::function<void()>& change)
{
    if (QThread::currentThread() == thread())
        change();
    else
        QMetaObject::invokeMethod(
            this, [this, &change] { form_.Gate().RunSequenceChange(change); }, Qt::BlockingQueuedConnection);
}

PortMap LinkController::CurrentPortMap()
{
    return PortMap(settings::SettingsStore().PortEntries());
}

void LinkController::ShowPortDevicesAsTips(const PortMap& map)
{
    auto* port = form_.Controls().Port;
    for (int i = 0; i < port->count(); ++i) {
        const auto device = map.ShownDeviceFor(port->itemText(i).toStdString());
        port->setItemData(i, device ? QString::fromStdString(*device) : tr("no device on this machine"),
                          Qt::ToolTipRole);
    }
}

void LinkController::RememberSelectedSerial()
{
    auto* box = form_.Pages().master->ui().SelectedSerial;
    // "None" chosen and shown means unaddressed; another item, or text typed into the box,
    // addresses the commands to the box's text.
    const bool unaddressed = box->currentIndex() == 0 && box->currentText() == box->itemText(0);
    std::lock_guard guard(serialMutex_);
    if (unaddressed)
        selectedSerial_.reset();
    else
        selectedSerial_ = common::ToUnit(box->currentText());
}

void LinkController::SetStatus(const QString& text)
{
    form_.SetStatusText(text);
    reason_->Show({});
}

void LinkController::SetConnectCaption(const QString& caption)
{
    form_.Controls().Connect->setText(caption);
}

// LinkView: any thread.

void LinkController::EchoLine(const std::string& line)
{
    const QString text = FromUnit(line);
    if (QThread::currentThread() == thread())
        AppendOwnLine(text);
    else
        QMetaObject::invokeMethod(this, [this, text] { AppendOwnLine(text); }, Qt::QueuedConnection);
}

std::optional<std::string> LinkController::SelectedSerial()
{
    std::lock_guard guard(serialMutex_);
    return selectedSerial_;
}

void LinkController::ShowReceived(std::string bytes)
{
    if (!received_.Put({std::chrono::system_clock::now(), std::move(bytes)}))
        return;
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(kReceivedTakeDelayMs, this, &LinkController::ShowReceivedPieces); },
        Qt::QueuedConnection);
}

void LinkController::LineLost()
{
    QMetaObject::invokeMethod(this, [this] { QueueTransaction([this] { CloseLostLine(); }); }, Qt::QueuedConnection);
}

void LinkController::CloseLostLine()
{
    if (!link_->PortLost())
        return;  // disconnected meanwhile
    LoseLine(*link_, *this);
    RunOnWindow([&] {
        const QString why =
            tr("The device of %1 was removed or hung up: plug it in again and press Connect.").arg(attemptedPort_);
        reason_->Show(why);
        AppendOwnLine(why);
    });
}

void LinkController::ShowReceivedPieces()
{
    const std::vector<ReceivedPiece> pieces = received_.Take();
    if (pieces.empty())
        return;
    QStringList lines;
    for (const ReceivedPiece& piece : pieces) {
        for (const std::string& line : receivedText_.Append(piece.bytes))
            lines.append(FromUnit(line));
    }
    form_.Output().AppendLines(lines);
    form_.Output().TrimToLimit();
    if (!lines.isEmpty())
        emit LinesReceived(lines);
}

void LinkController::AppendOwnLine(const QString& line)
{
    ShowReceivedPieces();
    form_.Output().AppendLine(line);
}

// ConnectView: the transaction worker, or the window thread for a disconnect.

void LinkController::KeyValue(const std::string& key, const std::string& value)
{
    RunOnWindow([&] { config::ApplyConfigurationReport(form_, key, value); });
}

void LinkController::CopyrightLine(const std::string& line)
{
    RunOnWindow([&] { form_.Pages().id->ui().Copyright->setText(FromUnit(line)); });
}

void LinkController::UnrecognisedLine(const std::string& line)
{
    RunOnWindow([&] {
        if (form_.Access().debugAccess)
            AppendOwnLine(QStringLiteral("ERR=") + FromUnit(line));
    });
}

void LinkController::HideReportedPages()
{
    RunOnWindow([&] { form_.SetReportedPages({}); });
}

void LinkController::AppendOutputLine(const std::string& line)
{
    RunOnWindow([&] { AppendOwnLine(FromUnit(line)); });
}

void LinkController::TrimOutput()
{
    RunOnWindow([&] { form_.Output().TrimToLimit(); });
}

void LinkController::ReportAnswers(std::string configuration, std::string identity)
{
    emit ReportRead(QByteArray::fromStdString(configuration), QByteArray::fromStdString(identity));
}

void LinkController::ShowConnected()
{
    RunOnWindow([&] {
        form_.SetConnected(true);
        SetStatus(QStringLiteral("Connected"));
        AppendOwnLine(QStringLiteral("Connected"));
    });
}

void LinkController::SetConnectedControls(bool on)
{
    RunOnWindow([&] { form_.SetConnectedControls(on); });
}

void LinkController::ShowUnableToConnect(const ConnectProblem& problem)
{
    RunOnWindow([&] {
        const QString why = QString::fromStdString(problem.why);
        SetStatus(QStringLiteral("Unable To Connect"));
        reason_->Show(why);
        if (problem.mustActElsewhere)
            common::ShowErrorBox(&form_, why, QStringLiteral("Unable To Connect"));
        AppendOwnLine(why);
        form_.SetConnectedControls(false);
        SetConnectCaption(QStringLiteral("&Connect"));
        form_.Controls().Port->setCurrentIndex(portIndexBeforeAttempt_);
    });
}

void LinkController::ShowDisconnected()
{
    RunOnWindow([&] {
        StopRepeatedLogTest();
        SetStatus(QStringLiteral("Disconnected"));
        form_.SetConnectedControls(false);
        SetConnectCaption(QStringLiteral("&Connect"));
    });
}

void LinkController::StopRepeatedLogTest()
{
    link_->StopLogTestRepeat();
    QCheckBox* box = form_.Pages().logs->ui().LogTestRepeat;
    const QSignalBlocker silenced(box);  // the repeat has ended already
    box->setChecked(false);
}

void LinkController::MarkDisconnected()
{
    RunOnWindow([&] { form_.SetConnected(false); });
}

}  // namespace qz5::link
