#include "link/Transactions.h"

#include <chrono>
#include <mutex>
#include <string_view>

#include "link/Link.h"
#include "link/PortTimeouts.h"

namespace qz5::link {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kProbeSize = 1024;
constexpr std::size_t kQuerySize = 260;
constexpr int kMaxStopTries = 20;
constexpr int kMaxDrainReads = 10;
// A whole report is about 3 KB. A unit that never falls silent would otherwise keep a query
// reading for ever, holding the read lock and the window's input with it.
constexpr std::size_t kMaxReplyBytes = 16 * 1024;

// Reads until one read returns nothing, handing every complete line to the view, and returns the
// answer as the unit wrote it. An unfinished line at the end is dropped; one longer than the
// buffer ends the collection.
std::string CollectReply(Link& link, QueryView& view)
{
    char buffer[kQuerySize + 1];
    std::size_t carry = 0;
    std::size_t count = link.ReadPort(buffer, kQuerySize);
    std::string answer(buffer, count);
    while (count > 0 && answer.size() <= kMaxReplyBytes) {
        carry = link::ParseReply(buffer, carry + count, view);
        count = link.ReadPort(buffer + carry, kQuerySize - carry);
        answer.append(buffer + carry, count);
    }
    return answer;
}

// Sends "STOP\r" while the unit keeps talking; ends after one read of silence.
void DrainUnit(Link& link, char* buffer)
{
    std::size_t answered = 1;
    for (int tries = 0; tries < kMaxStopTries && answered > 0; ++tries) {
        answered = link.WritePort("STOP\r");
        link.Pause(5ms);
        for (int reads = 0; reads < kMaxDrainReads && answered > 0; ++reads)
            answered = link.ReadPort(buffer, kProbeSize);
    }
}

// Why the port could not be opened, in words a technician can act on.
std::string WhyNotOpened(const ConnectRequest& request, const OpenFailure& failure)
{
    if (request.devicePath.empty())
        return DescribeUnmappedPort(request.portName);
    const int lineRate = LineRateForBaudText(request.baudText);
    return DescribeOpenFailure(failure, request.portName, request.devicePath, lineRate);
}

// A program that reads the device without taking it for itself (no lock) takes the unit's
// answers: with one about, it is the likely reason.
ConnectProblem WhyNoHandshake(const ConnectRequest& request)
{
    const auto holders = LinuxProgramsUsing(request.devicePath, Holders::OtherThanThisOne);
    return {DescribeNoHandshake(request.portName, request.baudText, holders), !holders.empty()};
}

}  // namespace

bool Handshake(Link& link)
{
    char buffer[kProbeSize];
    DrainUnit(link, buffer);
    link.WritePort("OK\r");
    link.Pause(12ms);
    const std::size_t count = link.ReadPort(buffer, kProbeSize);
    return std::string_view(buffer, count).find("OK") != std::string_view::npos;
}

void QueryDevice(Link& link, QueryView& view)
{
    link.SetEcho(false);
    {
        std::lock_guard guard(link.ReadLock());
        view.HideReportedPages();
        link.SendDeviceCommand("Get Configuration?\n");
        std::string configuration = CollectReply(link, view);
        link.SendDeviceCommand("Get ID?\n");
        std::string identity = CollectReply(link, view);
        view.TrimOutput();
        view.ReportAnswers(std::move(configuration), std::move(identity));
    }
    link.SetEcho(true);
}


bool Connect(Link& link, ConnectView& view, const ConnectRequest& request)
{
    bool connected = false;
    ConnectProblem problem;
    OpenFailure failure;
    if (link.OpenPort(request.devicePath, request.baudText, &failure)) {
        if (request.quickConnect) {
            view.ShowConnected();
            link.StartReceiving();
            view.SetConnectedControls(true);
            link.SetEcho(true);
            connected = true;
        } else if (Handshake(link)) {
            view.ShowConnected();
            QueryDevice(link, view);
            link.StartReceiving();
            view.SetConnectedControls(true);
            connected = true;
        }
        if (!connected) {
            link.ClosePort();
            problem = WhyNoHandshake(request);
        }
    } else {
        problem.why = WhyNotOpened(request, failure);
    }
    link.Pause(250ms);
    if (!connected)
        view.ShowUnableToConnect(problem);
    return connected;
}

void Disconnect(Link& link, ConnectView& view)
{
    link.SendDeviceCommand("Start\n");
    link.SetEcho(false);
    view.ShowDisconnected();
    link.StopReceiving();
    link.ClosePort();
    view.MarkDisconnected();
}

void LoseLine(Link& link, ConnectView& view)
{
    link.SetEcho(false);
    view.ShowDisconnected();
    link.StopReceiving();
    link.ClosePort();
    view.MarkDisconnected();
}

void GetInfo(Link& link, QueryView& view)
{
    link.SetEcho(false);
    link.SendDeviceCommand("Stop\n");
    link.Pause(1000ms);
    link.SendDeviceCommand("Stop\n");
    link.Pause(1000ms);
    link.SetEcho(true);
    view.AppendOutputLine("Reget Info");
    QueryDevice(link, view);
    view.AppendOutputLine("Done");
}

}  // namespace qz5::link
