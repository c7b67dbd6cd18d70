// Connect and query time against the simulated unit, beside the floor that the read time-outs and
// the pauses of the handshake and the query impose.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SimulatedUnit.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace {

using namespace qz5;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRuns = 5;
constexpr double kGoal = 1.05;

// The pauses of a connect attempt.
constexpr int kAfterStopMs = 5;
constexpr int kBeforeAcknowledgeReadMs = 12;
constexpr int kAfterAttemptMs = 250;

// A link rate and the time-outs its tier gives reads of the connect probe and of the queries.
struct Rate {
    int baud;
    const char* tier;
    int probeReadTotalMs;  // 1024 bytes
    int readIntervalMs;
    int queryReadTotalMs;  // 260 bytes
};

constexpr Rate kRates[] = {
    {9600, "middle", 1034, 30, 270},
    {115200, "fast", 1025, 10, 261},
};

// One drain read of silence, the acknowledge read (it ends one read interval after the unit's
// answer), the silent read that ends each of the two reply collections, and the pauses.
int TimeoutFloorMs(const Rate& rate)
{
    return rate.probeReadTotalMs + kAfterStopMs + kBeforeAcknowledgeReadMs + rate.readIntervalMs +
           2 * rate.queryReadTotalMs + kAfterAttemptMs;
}

// A window that shows nothing: the connect is timed without any widget work.
class NoWindow : public link::LinkView, public link::ConnectView {
public:
    void EchoLine(const std::string&) override {}
    void ShowReceived(std::string) override {}
    void LineLost() override {}
    void KeyValue(const std::string&, const std::string&) override {}
    void CopyrightLine(const std::string&) override {}
    void UnrecognisedLine(const std::string&) override {}
    void HideReportedPages() override {}
    void AppendOutputLine(const std::string&) override {}
    void TrimOutput() override {}
    void ShowConnected() override {}
    void SetConnectedControls(bool) override {}
    void ShowUnableToConnect(const link::ConnectProblem&) override {}
    void ShowDisconnected() override {}
    void MarkDisconnected() override {}
};

sim::UnitOptions UnitAt(int baud, bool outputOn)
{
    sim::UnitOptions options;
    options.lineRate = baud;
    options.outputOn = outputOn;
    return options;
}

// A fresh streaming unit each time, so no attempt meets text left over from the one before.
double TimeOneConnectMs(const Rate& rate)
{
    sim::SimulatedUnit unit(UnitAt(rate.baud, true));
    NoWindow window;
    link::Link link(window);
    const auto start = Clock::now();
    const bool connected = link::Connect(link, window, {unit.devicePath(), std::to_string(rate.baud), false});
    const double elapsed = Milliseconds(Clock::now() - start).count();
    if (!connected) {
        std::fprintf(stderr, "bench_connect: unable to connect at %d baud\n", rate.baud);
        std::exit(1);
    }
    link::Disconnect(link, window);
    return elapsed;
}

// What the unit sends for one request: its byte count, and how long after the request its last
// byte came (the reads end a read interval after the last byte, or at once on a full buffer).
struct Answer {
    std::size_t bytes = 0;
    double spanMs = 0;
};

Answer AnswerTo(link::Link& link, const char* request, const Rate& rate)
{
    constexpr std::size_t kReadSize = 260;
    char buffer[kReadSize];
    Answer answer;
    const auto start = Clock::now();
    link.WritePort(request);
    for (std::size_t count = link.ReadPort(buffer, kReadSize); count > 0;
         count = link.ReadPort(buffer, kReadSize)) {
        answer.bytes += count;
        const double endedMs = Milliseconds(Clock::now() - start).count();
        answer.spanMs = count < kReadSize ? endedMs - rate.readIntervalMs : endedMs;
    }
    return answer;
}

// The answers of one connect: acknowledge, configuration report, identity report.
Answer UnitAnswers(const Rate& rate)
{
    sim::SimulatedUnit unit(UnitAt(rate.baud, false));
    NoWindow window;
    link::Link link(window);
    if (!link.OpenPort(unit.devicePath(), std::to_string(rate.baud)))
        return {};
    Answer total;
    for (const char* request : {"OK\r", "Get Configuration?\n", "Get ID?\n"}) {
        const Answer answer = AnswerTo(link, request, rate);
        total.bytes += answer.bytes;
        total.spanMs += answer.spanMs;
    }
    link.ClosePort();
    return total;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The unit's answers with their answering time as the median of a few askings: the simulated unit's
// pauses between report pieces wobble with the scheduler.
Answer TypicalUnitAnswers(const Rate& rate)
{
    std::vector<double> spans;
    Answer answers;
    for (int asking = 0; asking < 3; ++asking) {
        answers = UnitAnswers(rate);
        spans.push_back(answers.spanMs);
    }
    answers.spanMs = Median(spans);
    return answers;
}

struct Figures {
    double median;
    double worst;
};

void PrintRatio(const char* against, const Figures& measured, double floorMs)
{
    std::printf("  measured / %s: median %.3f, worst %.3f -> goal %s (median), %s (worst)\n", against,
                measured.median / floorMs, measured.worst / floorMs,
                measured.median <= kGoal * floorMs ? "met" : "MISSED",
                measured.worst <= kGoal * floorMs ? "met" : "MISSED");
}

void Report(const Rate& rate, const std::vector<double>& runs, const Answer& answers)
{
    const int floorMs = TimeoutFloorMs(rate);
    const double wireMs = double(answers.bytes) * 10 * 1000 / rate.baud;
    const Figures measured{Median(runs), *std::max_element(runs.begin(), runs.end())};
    // Each reply collection's last read that brings data ends only one read interval after the
    // unit's last byte, and the unit takes its own time to write its answers.
    const int replyEndsMs = 2 * rate.readIntervalMs;
    const double fullFloorMs = floorMs + replyEndsMs + answers.spanMs;

    std::printf("%d baud (%s tier)\n", rate.baud, rate.tier);
    std::printf("  runs (ms):");
    for (const double run : runs)
        std::printf(" %.1f", run);
    std::printf("\n  measured: median %.1f ms, worst %.1f ms\n", measured.median, measured.worst);
    std::printf("  floor of time-outs and pauses: %d ms = drain read %d + pause %d + pause %d"
                " + acknowledge read interval %d + 2 x query silence %d + pause %d\n",
                floorMs, rate.probeReadTotalMs, kAfterStopMs, kBeforeAcknowledgeReadMs, rate.readIntervalMs,
                rate.queryReadTotalMs, kAfterAttemptMs);
    std::printf("  unit's answers: %zu bytes = %.1f ms on a %d baud wire; floor with wire time: %.1f ms\n",
                answers.bytes, wireMs, rate.baud, floorMs + wireMs);
    PrintRatio("floor of time-outs", measured, floorMs);
    std::printf("  left out of that floor: the read interval that ends each reply's last data read, 2 x %d ms;\n"
                "  the simulated unit's answering time (reports in pieces 10 ms apart), %.1f ms;\n"
                "  floor with both: %.1f ms, measured - that: median %.1f ms, worst %.1f ms\n",
                rate.readIntervalMs, answers.spanMs, fullFloorMs, measured.median - fullFloorMs,
                measured.worst - fullFloorMs);
    PrintRatio("floor with both", measured, fullFloorMs);
}

}  // namespace

int main()
{
    std::printf("bench_connect: connect + query (handshake, configuration and identity reports, 250 ms pause)\n"
                "against the simulated unit on a pseudo-terminal, %d runs per rate after one warm-up run;\n"
                "goal: within 5%% of the floor\n",
                kRuns);
    TimeOneConnectMs(kRates[0]);  // warm-up: the first attempt of a process pays for its start
    for (const Rate& rate : kRates) {
        std::vector<double> runs;
        for (int run = 0; run < kRuns; ++run)
            runs.push_back(TimeOneConnectMs(rate));
        Report(rate, runs, TypicalUnitAnswers(rate));
    }
    std::printf(
        "Which floor: the goal is judged against the floor of time-outs and pauses. The floor with wire time\n"
        "is not used: a pseudo-terminal passes bytes at memory speed whatever rate is set on it, so no wire\n"
        "time is in the measurement, and comparing with that floor would flatter it (far below 1 at 9600).\n"
        "The floor with the reply intervals and the unit's answering time is the best this line allows;\n"
        "measured minus it is what the program itself adds. On a real line the wire time adds to both.\n");
    return 0;
}
