/*
 * Runs the window side of the link across three threads. Clicks, and Enter in Baud, pass the
 * window's gate and start sequences through the transaction runner. Text from the receive thread
 * goes into a bounded hand-over and is taken on the window thread shortly after. Calls from the
 * transaction worker reach the window through RunOnWindow, which holds the worker until each
 * change is done. The destructor keeps an order: stop the gate, close the hand-over, serve the
 * window thread until sequences end, then destroy the link.
 */
#include "link/widgets/LinkController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include "common/widgets/ActionGate.h"
#include "common/widgets/EnterKey.h"
#include "common/widgets/ErrorBox.h"
#include "common/widgets/OutputPane.h"
#include "common/widgets/UnitText.h"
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
    // The cast is reached only once the type has been checked as a key press, because && stops at
    // the first false.
    return event->type() == QEvent::KeyPress && common::IsEnter(static_cast<QKeyEvent*>(event)->key());
}

}  // namespace

LinkController::LinkController(const LinkControls& controls, common::OutputPane& output, common::ActionGate& gate,
                               ConnectionLook& look, ReportWindow& report, PortOpener openPort, Clock& clock)
    : QObject(nullptr),
      controls_(controls),
      output_(output),
      gate_(gate),
      look_(look),
      report_(report),
      received_(kReceivedBacklogBytes),
      reason_(new StatusReason(*controls.statusBar)),
      link_(std::make_unique<Link>(static_cast<LinkView&>(*this), std::move(openPort), clock)),
      runner_(*link_, static_cast<ConnectView&>(*this), gate)
{
    connect(controls_.connect, &QPushButton::clicked, this, &LinkController::ConnectClick);
    connect(controls_.getInfo, &QPushButton::clicked, this, &LinkController::RegetInfoClick);
    // The filter on Baud is what makes Enter there call ConnectClick through eventFilter.
    controls_.baud->installEventFilter(this);

    auto* selected = controls_.selectedSerial;
    selected->setInsertPolicy(QComboBox::NoInsert);  // the list holds only what was added to it
    connect(selected, &QComboBox::currentIndexChanged, this, &LinkController::RememberSelectedSerial);
    connect(selected, &QComboBox::editTextChanged, this, &LinkController::RememberSelectedSerial);
    // Called once here because the signals fire only on a change: the link gets the unit shown at
    // start.
    RememberSelectedSerial();
    ShowPortDevicesAsTips(CurrentPortMap());
}

LinkController::~LinkController()
{
    gate_.Stop();
    received_.Close();  // a receive thread waiting for the window must not keep the link from closing
    // A running job may be blocked in RunOnWindow, waiting for this thread, so the wait serves the
    // window's events rather than sleeping.
    runner_.FinishSequences();
    // The link is destroyed in the body, while every member it calls back into is still alive.
    link_.reset();
}

bool LinkController::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnter(event)) {
        ConnectClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LinkController::ConnectClick()
{
    gate_.Act([this] {
        // Checked inside the gated action because Enter in Baud arrives here even while the button
        // is disabled.
        if (!controls_.connect->isEnabled())
            return;
        // The same button disconnects or connects, depending on the connected state.
        if (look_.Connected())
            Disconnect(*link_, *this);
        else
            StartConnecting();
    });
}

void LinkController::StartConnecting()
{
    SetStatus(QStringLiteral("Connecting"));
    controls_.port->setEnabled(false);
    controls_.baud->setEnabled(false);
    SetConnectCaption(QStringLiteral("Disconnect"));
    auto* port = controls_.port;
    // Kept so a failed attempt can put the port choice back in ShowUnableToConnect.
    portIndexBeforeAttempt_ = port->currentIndex();
    // The map is read from the settings at each attempt, so the tips and the device follow any
    // change made since.
    const PortMap ports = CurrentPortMap();
    ShowPortDevicesAsTips(ports);

    const std::string portName = port->currentText().toStdString();
    // With no device mapped for the name the parentheses stay empty, as in "COM3 ()".
    attemptedPort_ = port->currentText() + QStringLiteral(" (") +
                     QString::fromStdString(ports.DeviceFor(portName).value_or("")) + QStringLiteral(")");
    const ConnectRequest request{ports.DeviceFor(portName).value_or(""), controls_.baud->text().toStdString(),
                                 controls_.quickConnect->isChecked(), portName};
    // The request is captured by value because the job runs later, on the worker; if the gate
    // allows no action, nothing runs.
    runner_.RunTransaction([request](Link& link, ConnectView& window) { Connect(link, window, request); });
}

void LinkController::RegetInfoClick()
{
    runner_.RunTransaction([](Link& link, ConnectView& window) { GetInfo(link, window); });
}

PortMap LinkController::CurrentPortMap()
{
    // Static: each call reads the settings store afresh.
    return PortMap(settings::SettingsStore().PortEntries());
}

void LinkController::ShowPortDevicesAsTips(const PortMap& map)
{
    auto* port = controls_.port;
    for (int i = 0; i < port->count(); ++i) {
        const auto device = map.ShownDeviceFor(port->itemText(i).toStdString());
        // Each Port item's tooltip shows its mapped device, or says that there is none.
        port->setItemData(i, device ? QString::fromStdString(*device) : tr("no device on this machine"),
                          Qt::ToolTipRole);
    }
}

void LinkController::RememberSelectedSerial()
{
    auto* box = controls_.selectedSerial;
    // "None" chosen and shown means unaddressed; another item, or text typed into the box,
    // addresses the commands to the box's text.
    const bool unaddressed = box->currentIndex() == 0 && box->currentText() == box->itemText(0);
    link_->SetUnitAddress(unaddressed ? std::nullopt
                                      : std::optional<std::string>(common::ToUnit(box->currentText())));
}

void LinkController::SetStatus(const QString& text)
{
    look_.SetStatusText(text);
    // Every status change clears the reason; the failure paths set a new one after calling this.
    reason_->Show({});
}

void LinkController::SetConnectCaption(const QString& caption)
{
    controls_.connect->setText(caption);
}

// LinkView: any thread.

void LinkController::EchoLine(const std::string& line)
{
    const QString text = FromUnit(line);
    // On the window thread the line goes straight out; from another thread a copy of the text is
    // queued to it.
    if (QThread::currentThread() == thread())
        AppendOwnLine(text);
    else
        QMetaObject::invokeMethod(this, [this, text] { AppendOwnLine(text); }, Qt::QueuedConnection);
}

void LinkController::ShowReceived(std::string bytes)
{
    if (!received_.Put({std::chrono::system_clock::now(), std::move(bytes)}))
        return;
    // The timer is started by the queued lambda on the window thread, so the take runs there,
    // kReceivedTakeDelayMs later; only a Put that returns true schedules one.
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(kReceivedTakeDelayMs, this, &LinkController::ShowReceivedPieces); },
        Qt::QueuedConnection);
}

void LinkController::LineLost()
{
    // The receive thread's report is carried to the window thread, then queued behind any sequence
    // under way regardless of the gate, so the lost line is closed after it.
    QMetaObject::invokeMethod(
        this, [this] { runner_.QueueTransaction([this](Link&, ConnectView&) { CloseLostLine(); }); },
        Qt::QueuedConnection);
}

void LinkController::CloseLostLine()
{
    if (!link_->PortLost())
        return;  // disconnected meanwhile
    LoseLine(*link_, *this);
    // Capturing by reference is sound here and below: RunOnWindow returns only once the change is
    // done.
    runner_.RunOnWindow([&] {
        const QString why =
            tr("The device of %1 was removed or hung up: plug it in again and press Connect.").arg(attemptedPort_);
        reason_->Show(why);
        AppendOwnLine(why);
    });
}

void LinkController::ShowReceivedPieces()
{
    // Take empties the hand-over, so a timer that fires after an earlier take finds nothing and
    // returns.
    const std::vector<ReceivedPiece> pieces = received_.Take();
    if (pieces.empty())
        return;
    QStringList lines;
    for (const ReceivedPiece& piece : pieces) {
        // Append may keep an unfinished line back for the next piece, so pieces can arrive and
        // still yield no lines.
        for (const std::string& line : receivedText_.Append(piece.bytes))
            lines.append(FromUnit(line));
    }
    output_.AppendLines(lines);
    output_.TrimToLimit();
    // No signal for pieces that completed no line.
    if (!lines.isEmpty())
        emit LinesReceived(lines);
}

void LinkController::AppendOwnLine(const QString& line)
{
    // Pending received text is shown first, so this line follows what arrived before it.
    ShowReceivedPieces();
    output_.AppendLine(line);
}

// ConnectView: the transaction worker, or the window thread for a disconnect.

void LinkController::KeyValue(const std::string& key, const std::string& value)
{
    runner_.RunOnWindow([&] { report_.ApplyReportPair(key, value); });
}

void LinkController::CopyrightLine(const std::string& line)
{
    runner_.RunOnWindow([&] { report_.ShowCopyright(FromUnit(line)); });
}

void LinkController::UnrecognisedLine(const std::string& line)
{
    runner_.RunOnWindow([&] {
        // The check runs on the window thread, where the report window is used.
        if (report_.ShowsUnrecognisedLines())
            AppendOwnLine(QStringLiteral("ERR=") + FromUnit(line));
    });
}

void LinkController::HideReportedPages()
{
    runner_.RunOnWindow([&] { report_.HideReportedPages(); });
}

void LinkController::AppendOutputLine(const std::string& line)
{
    runner_.RunOnWindow([&] { AppendOwnLine(FromUnit(line)); });
}

void LinkController::TrimOutput()
{
    runner_.RunOnWindow([&] { output_.TrimToLimit(); });
}

void LinkController::ReportAnswers(std::string configuration, std::string identity)
{
    emit ReportRead(QByteArray::fromStdString(configuration), QByteArray::fromStdString(identity));
}

void LinkController::ShowConnected()
{
    runner_.RunOnWindow([&] {
        // The connected state is set before the status so anything reading it during the change
        // already sees connected.
        look_.SetConnected(true);
        SetStatus(QStringLiteral("Connected"));
        AppendOwnLine(QStringLiteral("Connected"));
    });
}

void LinkController::SetConnectedControls(bool on)
{
    runner_.RunOnWindow([&] { look_.SetConnectedControls(on); });
}

void LinkController::ShowUnableToConnect(const ConnectProblem& problem)
{
    runner_.RunOnWindow([&] {
        const QString why = QString::fromStdString(problem.why);
        SetStatus(QStringLiteral("Unable To Connect"));
        reason_->Show(why);
        // The error box appears only when the user must act elsewhere; the reason and the Output
        // line appear in every case.
        if (problem.mustActElsewhere)
            common::ShowErrorBox(controls_.connect->window(), why, QStringLiteral("Unable To Connect"));
        AppendOwnLine(why);
        look_.SetConnectedControls(false);
        SetConnectCaption(QStringLiteral("&Connect"));
        // Puts back the port chosen before the attempt, as remembered in StartConnecting.
        controls_.port->setCurrentIndex(portIndexBeforeAttempt_);
    });
}

void LinkController::ShowDisconnected()
{
    runner_.RunOnWindow([&] {
        // Runs on the window thread, as the box it clears belongs to the window.
        StopRepeatedLogTest();
        SetStatus(QStringLiteral("Disconnected"));
        look_.SetConnectedControls(false);
        SetConnectCaption(QStringLiteral("&Connect"));
    });
}

void LinkController::StopRepeatedLogTest()
{
    link_->StopLogTestRepeat();
    QCheckBox* box = controls_.logTestRepeat;
    const QSignalBlocker silenced(box);  // the repeat has ended already
    box->setChecked(false);
}

void LinkController::MarkDisconnected()
{
    // Changes only the connected state, not the captions or controls.
    runner_.RunOnWindow([&] { look_.SetConnected(false); });
}

}  // namespace qz5::link
