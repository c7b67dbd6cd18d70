#include "link/UnitFinder.h"

#include <string>
#include <utility>

#include "link/Link.h"
#include "link/LinuxDevice.h"
#include "link/PortProblem.h"
#include "link/ReplyParser.h"
#include "link/Transactions.h"

namespace qz5::link {

namespace {

// The link of a scan shows nothing; it is never given a unit's address, so no command is addressed.
class UnseenLink : public LinkView {
public:
    void EchoLine(const std::string&) override {}
    void ShowReceived(std::string) override {}
    void LineLost() override {}
};

// Keeps the answers of the query; the report lines drive no window.
class AnswerKeeper : public QueryView {
public:
    void KeyValue(const std::string&, const std::string&) override {}
    void CopyrightLine(const std::string&) override {}
    void UnrecognisedLine(const std::string&) override {}
    void HideReportedPages() override {}
    void AppendOutputLine(const std::string&) override {}
    void TrimOutput() override {}
    void ReportAnswers(std::string, std::string identity) override { this->identity = std::move(identity); }

    std::string identity;
};

enum class Attempt { NoUnit, Found, InUse };

// One port at one rate. The caller's stop request closes the port, which wakes a read under way;
// the steps after it then find no port and end at once.
Attempt TryPort(Link& link, const ScanPort& port, int rate, FinderView& view, const std::stop_token& stop)
{
    OpenFailure failure;
    if (!link.OpenPort(port.devicePath, std::to_string(rate), &failure))
        return HeldByAnotherProgram(failure) ? Attempt::InUse : Attempt::NoUnit;
    // A program that reads the device without taking it for itself (a terminal, `cat`) must not
    // have the scan's bytes or its unit's answers taken from it either.
    if (!LinuxProgramsUsing(port.devicePath, Holders::OtherThanThisOne).empty()) {
        link.ClosePort();
        return Attempt::InUse;
    }
    Attempt result = Attempt::NoUnit;
    if (!stop.stop_requested() && Handshake(link)) {
        AnswerKeeper answers;
        QueryDevice(link, answers);
        if (!stop.stop_requested() && link.PortOpen()) {
            // The unit streams again, as it did before the scan quieted it.
            link.SendDeviceCommand("Start\n");
            view.Found({port.portName, rate, SerialNumberOf(answers.identity), ProductCodeOf(answers.identity)});
            result = Attempt::Found;
        }
    }
    link.ClosePort();
    return result;
}

}  // namespace

std::vector<int> UsualRates()
{
    return {9600, 19200, 38400, 57600, 115200};
}

void FindUnits(const std::vector<ScanPort>& ports, const std::vector<int>& rates, FinderView& view,
               std::stop_token stop)
{
    UnseenLink unseen;
    Link link(unseen);
    std::stop_callback wake(stop, [&link] { link.ClosePort(); });
    const std::size_t total = ports.size() * rates.size();
    for (std::size_t p = 0; p < ports.size(); ++p) {
        // A port found with a unit, or held by another program, needs no other rate.
        Attempt attempt = Attempt::NoUnit;
        for (std::size_t r = 0; r < rates.size() && attempt == Attempt::NoUnit; ++r) {
            if (stop.stop_requested())
                return;
            view.Trying(ports[p].portName, rates[r], int(p * rates.size() + r), int(total));
            attempt = TryPort(link, ports[p], rates[r], view, stop);
        }
        if (attempt == Attempt::InUse)
            view.InUse(ports[p].portName);
    }
}

}  // namespace qz5::link
