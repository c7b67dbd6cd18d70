/*
 * Checks SessionLog, which cuts sent and received bytes into lines for each direction. Each line
 * is stamped with the time of the Add that ended it. Write prints every line as a UTC timestamp to
 * the millisecond, RX or TX, and the text, in the order the line ends arrived. The log is bounded
 * by a line count and by kByteLimit bytes, and drops the oldest lines first. The last case runs a
 * full session through Link against a simulated unit and checks where each exchange lands in the
 * log.
 */
#include "link/SessionLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "FakeClock.h"
#include "LinkTestSupport.h"
#include "SimulatedUnit.h"
#include "StreamingUnit.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::link {
namespace {

using namespace std::chrono_literals;
using Direction = SessionLog::Direction;

// 2026-12-13 09:41:07.250 UTC
const SessionLog::Time kMorning = SessionLog::Time(std::chrono::milliseconds(1'797'154'867'250));

std::string Written(const SessionLog& log)
{
    std::ostringstream out;
    log.Write(out);
    return out.str();
}

TEST(SessionLog, KeepsEachDirectionsLinesInTheOrderTheirEndsPassed)
{
    SessionLog log;
    // "Spe" makes no line yet. The line is stamped 20 ms later, when "ed 45\r\n" ends it, and
    // placed among the TX lines by that time.
    log.Add(Direction::Received, "Spe", kMorning);
    log.Add(Direction::Sent, "STOP\r", kMorning + 1ms);
    log.Add(Direction::Received, "ed 45\r\n\r\nOK\r", kMorning + 20ms);
    log.Add(Direction::Sent, "Get ID?\n(1234, Start)\n", kMorning + 1001ms);
    // A line that never ends is never written.
    log.Add(Direction::Received, "unfinished", kMorning + 1002ms);

    EXPECT_EQ(Written(log), "2026-12-13T09:41:07.251Z TX STOP\n"
                            "2026-12-13T09:41:07.270Z RX Speed 45\n"
                            "2026-12-13T09:41:07.270Z RX \n"
                            "2026-12-13T09:41:07.270Z RX OK\n"
                            "2026-12-13T09:41:08.251Z TX Get ID?\n"
                            "2026-12-13T09:41:08.251Z TX (1234, Start)\n");
}

TEST(SessionLog, KeepsOnlyTheNewestLinesOnceFull)
{
    // The constructor argument caps the line count, so the oldest lines are dropped as new ones
    // end.
    SessionLog log(3);
    for (const char* line : {"1\n", "2\n", "3\n", "4\n", "5\n"})
        log.Add(Direction::Received, line, kMorning);
    EXPECT_EQ(log.LineCount(), 3u);
    EXPECT_EQ(Written(log), "2026-12-13T09:41:07.250Z RX 3\n"
                            "2026-12-13T09:41:07.250Z RX 4\n"
                            "2026-12-13T09:41:07.250Z RX 5\n");
}

// The receive thread's pieces end anywhere, also between the CR and the LF of one line end: the log
// holds the lines that went over the wire, with no empty line the split would make.
TEST(SessionLog, ALineEndSplitBetweenTwoPiecesEndsOneLine)
{
    SessionLog log;
    // An LF right after a CR joins it as one line end, even across pieces. A CR with no text since
    // the last line end ends an empty line, as the third and fifth lines show.
    for (const char* piece : {"OK\r", "\nSpeed 45\r", "\n\r", "\nA\r", "\r", "\n"})
        log.Add(Direction::Received, piece, kMorning);
    EXPECT_EQ(Written(log), "2026-12-13T09:41:07.250Z RX OK\n"
                            "2026-12-13T09:41:07.250Z RX Speed 45\n"
                            "2026-12-13T09:41:07.250Z RX \n"
                            "2026-12-13T09:41:07.250Z RX A\n"
                            "2026-12-13T09:41:07.250Z RX \n");
}

// A device that floods long lines: what the log keeps is bounded by its bytes too, newest kept.
TEST(SessionLog, LongLinesAreKeptWithinTheByteLimit)
{
    SessionLog log;
    const std::string longLine(2000, 'x');
    constexpr int kLines = 20'000;  // 40 MB sent
    for (int number = 0; number < kLines; ++number)
        log.Add(Direction::Received, std::to_string(number) + longLine + "\r\n", kMorning);

    // Each line holds its number plus 2000 bytes. The kept count times 2000 must stay within
    // kByteLimit yet exceed half of it, and the newest line must be written last.
    EXPECT_LE(log.LineCount() * longLine.size(), SessionLog::kByteLimit);
    EXPECT_GT(log.LineCount() * longLine.size(), SessionLog::kByteLimit / 2) << "the limit is used";
    const std::string written = Written(log);
    EXPECT_TRUE(written.ends_with(" RX " + std::to_string(kLines - 1) + longLine + "\n"));
}

// What crossed the line in a session with the unit: the handshake, the query and its report, the
// stream the receive thread read, and a command, each where it happened.
TEST(SessionLog, HoldsEverythingSentAndReceivedInASessionWithTheUnit)
{
    sim::SimulatedUnit unit(test::StreamingWithoutPause());
    test::RecordingView view;
    test::FakeClock pausesTakeNoTime;
    Link link(view, SerialPortOpener(), pausesTakeNoTime);
    // Connect runs the handshake and query against the unit through a real port path. Output is
    // then turned on so that streamed lines are received.
    ASSERT_TRUE(Connect(link, view, {unit.devicePath(), "115200", false}));
    unit.setOutputOn(true);
    ASSERT_TRUE(view.WaitForReceived("MPH\r\n", 2s));
    link.SendDeviceCommand("Stop Output\n");
    ASSERT_TRUE(unit.waitForReceived("Stop Output\n", 2s));
    Disconnect(link, view);

    const std::string log = Written(link.Log());
    std::istringstream lines(log);
    // Each line must be a timestamp, a space, RX or TX, and the text. substr(25) drops the
    // 24-character stamp and its space, so entries read as "RX ..." or "TX ...".
    const std::regex shape(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (RX|TX) .*)");
    std::vector<std::string> order;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
        order.push_back(line.substr(25));
    }
    // When an entry is missing, at fails the case but returns the end position, so the later
    // comparisons still run.
    const auto at = [&](const std::string& entry) {
        const auto found = std::find(order.begin(), order.end(), entry);
        EXPECT_NE(found, order.end()) << entry << " is missing from\n" << log;
        return found - order.begin();
    };
    const auto firstFrom = [&](std::ptrdiff_t start, const std::function<bool(const std::string&)>& wanted) {
        return std::find_if(order.begin() + start, order.end(), wanted) - order.begin();
    };
    // A streamed reading is received text with MPH and no colon, which keeps report lines such as
    // "Speed Format: ..." out.
    const auto speedLine = [](const std::string& entry) {
        return entry.rfind("RX ", 0) == 0 && entry.find("MPH") != std::string::npos &&
               entry.find(':') == std::string::npos;
    };
    const auto reportLine = [](const std::string& entry) { return entry.rfind("RX Speed Format:", 0) == 0; };
    // The unit streamed before the handshake quieted it, and again once its output was started.
    const auto streamed = firstFrom(at("TX Get ID?"), speedLine);
    ASSERT_LT(streamed, std::ptrdiff_t(order.size())) << log;
    EXPECT_LT(at("TX STOP"), at("TX OK"));
    EXPECT_LT(at("TX OK"), at("TX Get Configuration?"));
    EXPECT_LT(at("TX Get Configuration?"), at("TX Get ID?"));
    EXPECT_LT(streamed, at("TX Stop Output"));
    EXPECT_LT(at("TX Stop Output"), at("TX Start"));
    // The first report line must fall between the configuration query and the ID request, where
    // the query read it.
    const auto report = firstFrom(0, reportLine);
    EXPECT_GT(report, at("TX Get Configuration?")) << "the report read by the query";
    EXPECT_LT(report, at("TX Get ID?"));
}

}  // namespace
}  // namespace qz5::link
