#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "link/Link.h"
#include "link/PortMap.h"
#include "link/ReceivedHandOver.h"
#include "link/ReceivedText.h"
#include "link/Transactions.h"

class TForm1;

namespace qz5::link {

class StatusReason;

// Connects the main window to the link: the Connect button (and Enter in Baud), Get Info, the
// command sender of the window, the receive thread's text and the selected serial number.
// Blocking sequences run on the transaction worker; what they change in the window runs on the
// window thread, each change finished before the sequence goes on.
class LinkController : public QObject, private LinkView, private ConnectView {
    Q_OBJECT
public:
    explicit LinkController(TForm1& form);
    ~LinkController() override;

    Link& link() { return *link_; }
    // The window side of the link's sequences, for sequences of other subsystems that query the
    // unit or disconnect (the flash clear). Its calls are made on the transaction worker.
    ConnectView& WindowView() { return *this; }
    // A blocking sequence is under way.
    bool Busy() const;

    // Both run only when the window's gate lets an action run; a connect, also by Enter in Baud,
    // only while the Connect button is enabled.
    void ConnectClick();
    void RegetInfoClick();

    // The one way any part of the program runs a blocking sequence: `job` runs on the transaction
    // worker, one at a time, while the window keeps painting but takes no input. Refused when the
    // window's gate lets no action run (another sequence under way).
    void RunTransaction(std::function<void()> job);
    // Runs `change` on the window thread and returns once it is done (at once on that thread).
    void RunOnWindow(const std::function<void()>& change);
    // The COM names and their devices as the settings store maps them now.
    static PortMap CurrentPortMap();

signals:
    void TransactionFinished();
    // Whole lines the receive thread read, as the Output pane shows them.
    void LinesReceived(const QStringList& lines);
    // Both answers of the last query as the unit wrote them (emitted on the transaction worker).
    void ReportRead(const QByteArray& configuration, const QByteArray& identity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void QueueTransaction(std::function<void()> job);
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

    TForm1& form_;
    ReceivedHandOver received_;
    ReceivedTextAssembler receivedText_{ReceivedTextAssembler::SplitCrLf::TwoLineEnds,
                                        ReceivedTextAssembler::kLongestShownLine};
    StatusReason* reason_;  // owned by the status bar
    int portIndexBeforeAttempt_ = 0;
    QString attemptedPort_;  // "COM1 (/dev/ttyUSB0)", for the line that reports a lost device

    std::unique_ptr<Link> link_;
};

}  // namespace qz5::link
