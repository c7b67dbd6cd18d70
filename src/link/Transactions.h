#pragma once

#include <string>

#include "link/PortProblem.h"
#include "link/ReplyParser.h"

namespace qz5::link {

class Link;

// The window side of a query: the report lines (as a ReplySink) and the few other things a query
// changes. Called on the thread that runs the transaction; each call returns once the window has
// done it, so everything a report line causes happens before the next line is read.
class QueryView : public link::ReplySink {
public:
    // Hides the Time/Date and TLX pages; the report shows them again when it qualifies them.
    virtual void HideReportedPages() = 0;
    virtual void AppendOutputLine(const std::string& line) = 0;
    // Keeps the last 29 lines of the Output pane.
    virtual void TrimOutput() = 0;
    // Both answers of the query as the unit wrote them, once the query has read them.
    virtual void ReportAnswers(std::string /*configuration*/, std::string /*identity*/) {}
};

// The window side of a connect attempt.
class ConnectView : public QueryView {
public:
    // The link is up: the Connected flag, the status "Connected" and the Output line "Connected".
    virtual void ShowConnected() = 0;
    virtual void SetConnectedControls(bool on) = 0;
    // The attempt failed: the status "Unable To Connect", the disconnected look, the Port selection
    // as it was before the attempt, and why as a line of the Output pane and readable whole.
    virtual void ShowUnableToConnect(const ConnectProblem& problem) = 0;
    // The link is going down: the status "Disconnected", the disconnected look, "&Connect".
    virtual void ShowDisconnected() = 0;
    // The Connected flag is cleared, last of all.
    virtual void MarkDisconnected() = 0;
};

struct ConnectRequest {
    std::string devicePath;  // empty when the port name maps to no device
    std::string baudText;
    bool quickConnect = false;
    std::string portName = {};  // as chosen, "COM1", for the line that says why an attempt failed
};

// Stop-and-acknowledge: "STOP\r" until one read of up to 1024 bytes returns nothing (at most 20
// times, 10 reads each), then "OK\r" and one more read, which must hold "OK". The port is open.
bool Handshake(Link& link);

// The configuration and identity query, under the read lock for its whole length.
void QueryDevice(Link& link, QueryView& view);

// Opens the port, quiets and queries the unit (or, for a quick connect, neither), starts the
// receive thread, and pauses 250 ms after every attempt. True when connected.
bool Connect(Link& link, ConnectView& view, const ConnectRequest& request);

// Tells the unit to resume its output, stops the receive thread without waiting for it and
// closes the port.
void Disconnect(Link& link, ConnectView& view);

// The line has gone (hung up, device removed): the disconnected look as after Disconnect, with
// nothing written to the line.
void LoseLine(Link& link, ConnectView& view);

// "Get Info": two unechoed "Stop\n" a second apart, then the query between the Output lines
// "Reget Info" and "Done".
void GetInfo(Link& link, QueryView& view);

}  // namespace qz5::link
