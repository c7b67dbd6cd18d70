// The simulated unit as the program meets it on the line: handshake, reports, settings, addressing.

#include "QuietUnit.h"
#include "SimulatedUnit.h"
#include "TestPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace qz5::sim::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using qz5::testsupport::QuietUnit;

// Every key the unit reports, in lower case: the program's vocabulary, and "filter taps", a key
// newer than the program.
const std::set<std::string> vocabulary{"filter taps",
    "max direction counter", "fft bin bitshift", "min apd", "max apd", "min tpd", "max tpd",
    "phase offset", "v sample start location", "v max slope counter", "zero suppress", "continuous",
    "error reporting", "ps max delta", "horizontal", "vertical", "deadband", "left channel",
    "bitshift", "custom protocol", "serial protocol", "radar", "time", "sample frequency divider",
    "fft k3", "fft k2", "fft k1", "right noise floor", "left noise floor", "display fractional",
    "display vehicles", "sensitivity", "tau", "data hold time", "speed increase count",
    "delta lock count", "maximum speed", "minimum speed", "tight k", "loose k", "lock delta",
    "speed lock", "baud rate", "target select", "target report", "update rate", "squelch", "rtc",
    "accelerometer", "radar band", "speed format", "vgunn", "sgnd", "rfi_detect_l", "5v0", "3v3",
    "1v9", "7v2", "5v2", "serial number", "display", "app id", "product code", "compile date",
    "compile time", "minimum magnitude", "noise ceiling", "v min peak delta"};

// A streaming unit stops on STOP and acknowledges OK, and received() holds every byte sent, in
// order.
TEST(UnitHandshake, StopSilencesTheStreamAndOkIsAcknowledged)
{
    SimulatedUnit unit;
    TestPort port(unit.devicePath());
    EXPECT_THAT(port.readUntil(" MPH\r\n"), HasSubstr(" MPH\r\n"));

    port.send("STOP\r");
    port.readUntilQuiet();  // what was on its way before the stop
    // Output is off by the time the in-flight bytes have drained, and a half-second read then gets
    // nothing.
    EXPECT_FALSE(unit.outputOn());
    EXPECT_EQ(port.readOnce(500ms), "");

    EXPECT_EQ(port.ask("OK\r"), "OK\r\n");
    // The record holds exactly the two commands, each with its carriage return.
    EXPECT_EQ(unit.received(), "STOP\rOK\r");
}

TEST(UnitHandshake, StartAndStopSwitchTheOutput)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // QuietUnit starts with its output off, so nothing comes before Start.
    EXPECT_EQ(port.readOnce(300ms), "");

    port.send("Start\n");
    const std::string streamed = port.readUntil(" MPH\r\n");
    // The acknowledgement comes before the first speed line.
    EXPECT_THAT(streamed, StartsWith("OK\r\n"));
    EXPECT_TRUE(unit.outputOn());

    port.send("Stop\n");
    // Speed lines may still come before the Stop acknowledgement, so it is searched for rather
    // than matched whole.
    EXPECT_THAT(port.readUntil("OK\r\n"), HasSubstr("OK\r\n"));
    port.readUntilQuiet();
    EXPECT_FALSE(unit.outputOn());
    EXPECT_EQ(port.readOnce(500ms), "");
}

TEST(UnitReports, ConfigurationReportNamesEveryItemInSeveralPieces)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    port.send("Get Configuration?\n");
    const std::vector<std::string> pieces = port.readPieces();
    std::string report;
    for (const std::string& piece : pieces)
        report += piece;

    // The report arrives in more than one read.
    EXPECT_GE(pieces.size(), 2u);
    std::set<std::string> keys;
    for (const auto& [key, value] : reportItems(report))
        keys.insert(key);
    // The sets must match exactly: a key missing from the report, or one not in the vocabulary,
    // fails the test.
    EXPECT_EQ(keys, vocabulary);
    EXPECT_THAT(report, StartsWith("--------\r\n"));
    // This key is followed by two spaces; reportItems cuts at ":  " first, so the value is still
    // "200.0".
    EXPECT_THAT(report, HasSubstr("\r\nMaximum Speed:  200.0\r\n"));
    EXPECT_THAT(report, HasSubstr("\r\nSerial Protocol: 3, Generic\r\n"));
    EXPECT_THAT(report, HasSubstr("\r\nLeft Channel: Left 12, Right 7\r\n"));
    // Values can hold commas, as this one and the two lines above do, so report lines are never
    // split on them.
    EXPECT_THAT(report, HasSubstr("\r\nNoise Ceiling: 42,7\r\n"));
}

TEST(UnitReports, ReportAmongTheSpeedsKeepsItsLinesWholeAndEndsAtAGapInTraffic)
{
    UnitOptions options;
    // Speed lines every 20 ms arrive around the report.
    options.streamIntervalMs = 20;
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath());
    port.readUntil(" MPH\r\n");
    port.send("Get Configuration?\n");
    const std::string text = port.readUntilQuiet();

    std::set<std::string> keys;
    for (const auto& [key, value] : reportItems(text))
        keys.insert(key);
    // reportItems splits on CRLF, so every key is found only if no speed line lands inside a
    // report line.
    EXPECT_EQ(keys, vocabulary);
    EXPECT_THAT(text, HasSubstr("\r\nNoise Ceiling: 42,7\r\n"));
}

TEST(UnitReports, IdentityReportEndsWithTheCopyrightLine)
{
    UnitOptions options = QuietUnit();
    options.serialNumber = "4711";
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath());
    const std::string identity = port.ask("Get ID?\n");

    const auto items = reportItems(identity);
    // at throws when a key is missing, which fails the test.
    for (const char* key : {"app id", "product code", "compile date", "compile time"})
        EXPECT_FALSE(items.at(key).empty()) << key;
    // The serial number comes from the unit's options.
    EXPECT_EQ(items.at("serial number"), "4711");
    EXPECT_THAT(identity, HasSubstr("\r\nCopyright (c) 2006 Tavrin\r\n"));
}

// One setting command, the lower-case key reportItems gives for it, and the text its reported
// value must start with.
struct SettingCase {
    std::string command;
    std::string key;
    std::string reported;
};

// Lets gtest print a case as key and value in failure messages.
void PrintTo(const SettingCase& setting, std::ostream* out)
{
    *out << setting.key << " = " << setting.reported;
}

class UnitSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(UnitSettings, AcceptedSettingShowsInTheNextReport)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // The unit acknowledges each accepted setting with OK.
    EXPECT_EQ(port.ask(GetParam().command), "OK\r\n");
    const auto items = reportItems(port.ask("Get Configuration?\n"));
    // A prefix match is used because some values carry more text after the part that was set, such
    // as a name after the protocol number.
    EXPECT_THAT(items.at(GetParam().key), StartsWith(GetParam().reported));
}

// Some values come back in another form: 7 as 7.0, Radar F as Off, Zero Suppress 1 as T, and Speed
// Lock F as T under the continuous key. The time case leaves the last digit of the seconds open
// because the clock runs on. The last case ends in a carriage return only, and an empty expected
// value matches any report.
INSTANTIATE_TEST_SUITE_P(
    Commands, UnitSettings,
    ::testing::Values(SettingCase{"Speed Format: KPH\n", "speed format", "KPH"},
                      SettingCase{"Maximum Speed: 55.0\n", "maximum speed", "55.0"},
                      SettingCase{"Minimum Speed: 7\n", "minimum speed", "7.0"},
                      SettingCase{"Radar: F\n", "radar", "Off"},
                      SettingCase{"Radar Band: K\n", "radar band", "K"},
                      SettingCase{"Target Report: Recede\n", "target report", "Recede"},
                      SettingCase{"Baud Rate: 19200\n", "baud rate", "19200"},
                      SettingCase{"Serial Protocol: 14\n", "serial protocol", "14, "},
                      SettingCase{"Sensitivity: 17\n", "sensitivity", "17"},
                      SettingCase{"5V2: 5.234\n", "5v2", "5.234"},
                      SettingCase{"tau: 7\n", "tau", "7"},
                      SettingCase{"Delta Lock Count: -3\n", "delta lock count", "-3"},
                      SettingCase{"Noise Ceiling: 40\n", "noise ceiling", "40,"},
                      SettingCase{"Zero Suppress: 1\n", "zero suppress", "T"},
                      SettingCase{"Squelch: F\n", "squelch", "F"},
                      SettingCase{"Speed Lock: F\n", "continuous", "T"},
                      SettingCase{"Horizontal: 0.899999976158142\n", "horizontal", "0.899999976158142"},
                      SettingCase{"Custom Protocol: \n", "custom protocol", ""},
                      SettingCase{"Time: 2007, 02, 03, 09, 05, 07\n", "time", "2007/02/03 09:05:0"},
                      SettingCase{"Sensitivity: 3\r", "sensitivity", "3"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) {
        // A name is the index plus the key with non-alphanumeric characters turned into '_'. The
        // two sensitivity cases thus become 8_sensitivity and 19_sensitivity and stay distinct.
        std::string name = std::to_string(info.index) + "_";
        for (const char letter : info.param.key)
            name += std::isalnum(static_cast<unsigned char>(letter)) ? letter : '_';
        return name;
    });

TEST(UnitSettings, RefusedCommandsChangeNothing)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    const std::string before = port.ask("Get Configuration?\n");
    // Covers values that are not numbers, out-of-range values, unknown formats, an App ID change,
    // malformed times and unknown commands.
    for (const char* command :
         {"Maximum Speed: fast\n", "Maximum Speed: 1200.0\n", "Speed Format: Knots\n", "Sensitivity: 20\n",
          "Serial Protocol: 71\n", "Radar: maybe\n", "App ID: mine\n", "Time: 2007, 13, 01, 00, 00, 00\n",
          "Time: 2007, 02, 03\n", "Frobnicate\n", "Foo: 1\n"})
        EXPECT_EQ(port.ask(command), "REJECT\r\n") << command;
    const std::string after = port.ask("Get Configuration?\n");
    // The clock key is left out because it runs on between the two reports; the map is taken by
    // value, so the reports themselves stay intact.
    auto withoutClock = [](std::map<std::string, std::string> items) {
        items.erase("time");
        return items;
    };
    EXPECT_EQ(withoutClock(reportItems(after)), withoutClock(reportItems(before)));
}

TEST(UnitServices, ClockAnswersAndRunsFromTheTimeItWasSet)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // Before any setting, the clock answers in year/month/day and 24-hour time.
    EXPECT_THAT(port.ask("Time?\n"), ::testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n"));
    EXPECT_EQ(port.ask("Time: 2007, 12, 31, 23, 59, 59\n"), "OK\r\n");
    // The second may tick over between setting and asking, rolling into the next year, so both
    // answers are accepted.
    EXPECT_THAT(port.ask("Time?\n"), ::testing::AnyOf("2007/12/31 23:59:59\r\n", "2008/01/01 00:00:00\r\n"));
}

TEST(UnitServices, LogKeepsTestEntriesUntilReset)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // A fresh unit holds two log entries, and Log Test adds the third.
    EXPECT_THAT(port.ask("Log Status\n"), HasSubstr("Log Entries: 2\r\n"));
    EXPECT_THAT(port.ask("Log Test\n"), HasSubstr("OK\r\n"));
    EXPECT_THAT(port.ask("Log Get\n"), HasSubstr("Log 3: "));
    EXPECT_THAT(port.ask("Log Reset\n"), HasSubstr("OK\r\n"));
    EXPECT_THAT(port.ask("Log Status\n"), HasSubstr("Log Entries: 0\r\n"));
    // Once the log is empty, Log Get answers only OK.
    EXPECT_EQ(port.ask("Log Get\n"), "OK\r\n");
}

TEST(UnitServices, ClearFlashForgetsSerialNumberUntilItIsGivenBack)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    EXPECT_EQ(port.ask("Speed Format: FPS\n"), "OK\r\n");
    // Without an erase fault, the flash clear answers OK at once.
    EXPECT_EQ(port.ask("Clear Flash\n"), "OK\r\n");
    auto items = reportItems(port.ask("Get Configuration?\n"));
    // The clear zeroes the serial number and returns the changed speed format to MPH.
    EXPECT_EQ(items.at("serial number"), "0");
    EXPECT_EQ(items.at("speed format"), "MPH");

    EXPECT_EQ(port.ask("Serial Number: 1234\n"), "OK\r\n");
    EXPECT_EQ(reportItems(port.ask("Get ID?\n")).at("serial number"), "1234");
}

TEST(UnitServices, DefaultsRestoreSettingsButKeepSerialNumber)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    for (const char* command : {"Serial Number: 42\n", "Speed Format: KPH\n", "Sensitivity: 3\n", "Defaults\n"})
        EXPECT_EQ(port.ask(command), "OK\r\n") << command;
    const auto items = reportItems(port.ask("Get Configuration?\n"));
    EXPECT_EQ(items.at("speed format"), "MPH");
    // Defaults brings speed format and sensitivity back, 3 to 8, while the serial number 42 set
    // before it stays.
    EXPECT_EQ(items.at("sensitivity"), "8");
    EXPECT_EQ(items.at("serial number"), "42");
}

TEST(UnitServices, PlainCommandsAreAcknowledged)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    for (const char* command : {"OK\n", "calibrate\n"})
        EXPECT_EQ(port.ask(command), "OK\r\n") << command;
    // Reboot turns the stream on even though QuietUnit started silent.
    port.send("Reboot\n");
    EXPECT_THAT(port.readUntil(" MPH\r\n"), StartsWith("OK\r\n"));  // a unit that starts again streams again
    EXPECT_TRUE(unit.outputOn());
}

TEST(UnitServices, ConsoleLinesEndInCarriageReturn)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // Commands ending in a lone CR are handled like those ending in LF.
    EXPECT_THAT(port.ask("Log Status\r"), HasSubstr("Log Entries: 2\r\n"));
    EXPECT_EQ(port.ask("Custom Protocol: \r"), "OK\r\n");
    // An empty Custom Protocol still appears as a key.
    EXPECT_EQ(reportItems(port.ask("Get Configuration?\r")).count("custom protocol"), 1u);
}

TEST(UnitAddressing, OnlyTheAddressedUnitActs)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // 99 is not the unit's serial number, so the unit neither answers nor acts.
    EXPECT_EQ(port.ask("(99, Speed Format: KPH)\n"), "");
    EXPECT_EQ(port.ask("(99, Start)\n"), "");
    // The addressed Start was ignored too.
    EXPECT_FALSE(unit.outputOn());
    // 1234 is the unit's serial number here, and commands addressed to it get normal answers.
    EXPECT_EQ(port.ask("(1234, Speed Format: MPS)\n"), "OK\r\n");
    EXPECT_EQ(reportItems(port.ask("(1234, Get Configuration?)\n")).at("speed format"), "MPS");
}

TEST(UnitAddressing, NewSerialNumberTakesOverTheAddress)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    EXPECT_EQ(port.ask("(1234, Serial Number: 77)\n"), "OK\r\n");
    // The old number no longer reaches the unit.
    EXPECT_EQ(port.ask("(1234, OK)\n"), "");
    EXPECT_EQ(port.ask("(77, OK)\n"), "OK\r\n");
}

TEST(UnitRecording, EveryReceivedByteIsKeptInOrder)
{
    SimulatedUnit unit(QuietUnit());
    TestPort port(unit.devicePath());
    // Mixes commands addressed elsewhere, a CRLF, non-ASCII bytes and a tail without a line end;
    // all of it must be kept verbatim.
    const std::string sent = "STOP\r(99, Stop)\nOK\r\nGet ID?\n\x01\xff no line end";
    port.send(sent);
    // Waits until the tail has arrived, since send returns before the unit has read it.
    EXPECT_TRUE(unit.waitForReceived("no line end", 5s));
    EXPECT_EQ(unit.received(), sent);

    // Clearing empties the record, and later bytes start a new one.
    unit.clearReceived();
    port.send("Time?\n");
    EXPECT_TRUE(unit.waitForReceived("Time?\n", 5s));
    EXPECT_EQ(unit.received(), "Time?\n");
    // Text that was never sent makes the wait time out and return false.
    EXPECT_FALSE(unit.waitForReceived("never sent", 50ms));
}

TEST(UnitLoader, AUnitThatRestartsIntoItsLoaderTakesADownloadAndThenRunsAgain)
{
    UnitOptions options;  // streaming, as the demo's unit
    options.restartsIntoLoader = true;
    SimulatedUnit unit(options);
    // The port runs at 115200 for the loader exchange.
    TestPort port(unit.devicePath(), B115200);

    // The first "A" switches it off and on: it falls silent, and its loader answers once started.
    std::string answer = port.ask("A");
    // Each ask waits for 300 ms of quiet, so up to a hundred further A's give the restarting
    // loader time to answer.
    for (int tries = 0; answer != "OK" && tries < 100; ++tries)
        answer = port.ask("A");
    EXPECT_EQ(answer, "OK");
    // The loader takes a download request with DATA and acknowledges each record with y and a
    // carriage return.
    EXPECT_EQ(port.ask("Download Request\r"), "DATA");
    EXPECT_EQ(port.ask("S00600004844521B\r"), "y\r");
    // After the end record the new firmware starts, streaming as at power-on.
    EXPECT_THAT(port.ask("S9030000FC\r"), StartsWith("y\r"));

    // The restarted firmware answers protocol questions again.
    EXPECT_THAT(port.ask("Get ID?\n"), HasSubstr("Copyright"));
}

// The programming window wakes a unit that was streaming: its loader must answer with nothing
// of the old stream in between.
TEST(UnitLoader, AStreamingUnitFallsSilentInItsLoaderAndStreamsAgainAfterTheDownload)
{
    UnitOptions options;
    options.restartsIntoLoader = true;
    SimulatedUnit unit(options);
    TestPort port(unit.devicePath(), B115200);
    port.readUntil(" MPH\r\n");

    std::string answer;  // the program sends "A" until the loader answers
    // ends_with lets earlier bytes share the same read before the loader's OK.
    for (int tries = 0; !answer.ends_with("OK") && tries < 100; ++tries)
        answer = port.ask("A");
    EXPECT_THAT(answer, ::testing::EndsWith("OK"));
    // A full second of silence shows that the loader sends no speed lines.
    EXPECT_EQ(port.readOnce(1000ms), "") << "no speed line from the loader";
    EXPECT_EQ(port.ask("Download Request\r"), "DATA");
    // The end record alone ends the download and starts the firmware, which streams again.
    port.send("S9030000FC\r");
    EXPECT_THAT(port.readUntil(" MPH\r\n"), ::testing::AllOf(StartsWith("y\r"), HasSubstr(" MPH\r\n")));
}

}  // namespace
}  // namespace qz5::sim::test
