#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "link/Link.h"
#include "link/PortMap.h"
#include "link/ReceivedHandOver.h"
#include "link/ReceivedText.h"
#include "link/Transactions.h"
#include "link/widgets/LinkWindow.h"
#include "link/widgets/TransactionRunner.h"

namespace qz5::common {
class ActionGate;
class OutputPane;
}  // namespace qz5::common

namespace qz5::link {

class StatusReason;

// Connects the window's link controls to the link: the Connect button (and Enter in Baud), Get
// Info, the receive thread's text, the selected serial number and the window side of the link's
// sequences (the status, the connected look, the report). Its sequences, and those of the other
// subsystems, go through its transaction runner. Its link opens ports through `openPort` and
// pauses on `clock`: a test can run the window against a scripted unit or record the pauses.
class LinkController : public QObject, private LinkView, private ConnectView {
    Q_OBJECT
public:
    LinkController(const LinkControls& controls, common::OutputPane& output, common::ActionGate& gate,
                   ConnectionLook& look, ReportWindow& report, PortOpener openPort = SerialPortOpener(),
                   Clock& clock = SteadyClock());
    ~LinkController() override;

    Link& link() { return *link_; }
    TransactionRunner& Runner() { return runner_; }
    // A blocking sequence is under way.
    bool Busy() const { return runner_.Busy(); }
    bool Connected() const { return look_.Connected(); }

    // Both run only when the window's gate lets an action run; a connect, also by Enter in Baud,
    // only while the Connect button is enabled.
    void ConnectClick();
    void RegetInfoClick();

    // The COM names and their devices as the settings store maps them now.
    static PortMap CurrentPortMap();

signals:
    // Whole lines the receive thread read, as the Output pane shows them.
    void LinesReceived(const QStringList& lines);
    // Both answers of the last query as the unit wrote them (emitted on the transaction worker).
    void ReportRead(const QByteArray& configuration, const QByteArray& identity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartConnecting();
    // A disconnect ends the repeated log test and clears its box: a unit kept answering it once a
    // second would never fall silent for the next connect's handshake.
    void StopRepeatedLogTest();
    // Shows every piece the receive thread has handed over since the last time.
    void ShowReceivedPieces();
    // On the transaction worker, once a sequence under way has ended: the disconnected look for a
    // line that has gone, unless the user disconnected meanwhile.
    void CloseLostLine();
    // A line of the program's own, after what was received before it.
    void AppendOwnLine(const QString& line);
    // Gives the link the unit chosen in SelectedSerial, the moment it changes.
    void RememberSelectedSerial();
    void ShowPortDevicesAsTips(const PortMap& map);
    void SetStatus(const QString& text);
    void SetConnectCaption(const QString& caption);

    // LinkView
    void EchoLine(const std::string& line) override;
    void ShowReceived(std::string bytes) override;
    void LineLost() override;

    // ConnectView
    void KeyValue(const std::string& key, const std::string& value) override;
    void CopyrightLine(const std::string& line) override;
    void UnrecognisedLine(const std::string& line) override;
    void HideReportedPages() override;
    void AppendOutputLine(const std::string& line) override;
    void TrimOutput() override;
    void ReportAnswers(std::string configuration, std::string identity) override;
    void ShowConnected() override;
    void SetConnectedControls(bool on) override;
    void ShowUnableToConnect(const ConnectProblem& problem) override;
    void ShowDisconnected() override;
    void MarkDisconnected() override;

    const LinkControls controls_;
    common::OutputPane& output_;
    common::ActionGate& gate_;
    ConnectionLook& look_;
    ReportWindow& report_;
    ReceivedHandOver received_;
    ReceivedTextAssembler receivedText_{ReceivedTextAssembler::SplitCrLf::TwoLineEnds,
                                        ReceivedTextAssembler::kLongestShownLine};
    StatusReason* reason_;  // owned by the status bar
    int portIndexBeforeAttempt_ = 0;
    QString attemptedPort_;  // "COM1 (/dev/ttyUSB0)", for the line that reports a lost device

    std::unique_ptr<Link> link_;
    TransactionRunner runner_;
};

}  // namespace qz5::link
