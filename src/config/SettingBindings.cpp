/*
 * Holds the single table that ties each lower-case report key to the form its value is read in,
 * the controls it shows in, and the command family and prefix that send a change back to the unit.
 * SettingBindings hands out the whole table in its order, FindBinding looks up one row by its
 * exact key, and BaudRateCaptions gives the list that BaudList values are matched against. All of
 * it is constexpr data in static storage, so every span handed out stays valid for the life of the
 * program.
 */
#include "config/SettingBindings.h"

#include <algorithm>

namespace qz5::config {
namespace {

using enum ValueForm;
using enum CommandFamily;

// The controls of each row. A row names its controls through one of these arrays, so that the
// table below stays one line per setting.
#define QZ5_CONTROL(name) constexpr std::string_view k##name[] = {#name}
// Each array holds one name spelled exactly as the macro argument, so kMinAPD is {"MinAPD"} and
// ktau is {"tau"}; the argument's spelling, case included, must be the control's object name.
QZ5_CONTROL(MinAPD); QZ5_CONTROL(MaxAPD); QZ5_CONTROL(MinTPD); QZ5_CONTROL(MaxTPD);
QZ5_CONTROL(PhaseOffset); QZ5_CONTROL(Vssl); QZ5_CONTROL(Vmsc); QZ5_CONTROL(ZeroSuppress);
QZ5_CONTROL(Error_Reporting); QZ5_CONTROL(CosHorz); QZ5_CONTROL(CosVert); QZ5_CONTROL(Deadband);
QZ5_CONTROL(Bitshift); QZ5_CONTROL(CustomProtocol); QZ5_CONTROL(SerialProtocol);
QZ5_CONTROL(SampleFreqDivider); QZ5_CONTROL(RightNoiseFloor); QZ5_CONTROL(LeftNoiseFloor);
QZ5_CONTROL(DispFractional); QZ5_CONTROL(DispVehicles); QZ5_CONTROL(Sensitivity); QZ5_CONTROL(tau);
QZ5_CONTROL(SpeedHoldTime); QZ5_CONTROL(SpeedIncreaseCount); QZ5_CONTROL(DeltaLockCount);
QZ5_CONTROL(MaxSpeed); QZ5_CONTROL(MinSpeed); QZ5_CONTROL(TightK); QZ5_CONTROL(LooseK);
QZ5_CONTROL(LockDelta); QZ5_CONTROL(SpeedLock); QZ5_CONTROL(NewBaudRate); QZ5_CONTROL(UpdateRate);
QZ5_CONTROL(Squelch); QZ5_CONTROL(rtc); QZ5_CONTROL(Accelerometer); QZ5_CONTROL(Vgunn);
QZ5_CONTROL(v5v0); QZ5_CONTROL(v3v3); QZ5_CONTROL(v1v9); QZ5_CONTROL(v7v2); QZ5_CONTROL(v5v2);
QZ5_CONTROL(SerialNum); QZ5_CONTROL(AppID); QZ5_CONTROL(ProductCode); QZ5_CONTROL(CompileDate);
QZ5_CONTROL(CompileTime); QZ5_CONTROL(MinimumMagnitude); QZ5_CONTROL(NoiseCeiling);
#undef QZ5_CONTROL

// The channel pair shows its left count first, then its right count.
constexpr std::string_view kChannelCounts[] = {"LCLeft", "LCRight"};
// Listed in the same order as the array that ReadDateTime returns: year, month, day, hour, minute,
// second.
constexpr std::string_view kDateTime[] = {"Date_Year", "Date_Mon", "Date_Day",
                                          "Date_Hour", "Date_Min", "Date_Sec"};

// Radio groups: the buttons in the order their words are tested, the default last.
constexpr RadioChoice kHoldOrContinuous[] = {{"t", "Lock_Cont", "Speed Lock: F\n"},
                                      {"", "Lock_Hold", "Speed Lock: T\n"}};
// A group's last entry has the empty word, so it is chosen for any value that no earlier word
// equals: "on" selects Radar_On, while "off", "" or anything else selects Radar_Off.
constexpr RadioChoice kRadar[] = {{"on", "Radar_On", "Radar: T\n"}, {"", "Radar_Off", "Radar: F\n"}};
constexpr RadioChoice kTargetSelect[] = {{"strong", "Select_Strong", "Target Select: Strong\n"},
                                         {"", "Select_Fast", "Target Select: Fast\n"}};
// The words are tested in order, so "recede" and "approach" select their own buttons and any other
// value, "all" included, falls to Report_All.
constexpr RadioChoice kTargetReport[] = {{"recede", "Report_Recede", "Target Report: Recede\n"},
                                         {"approach", "Report_Approach", "Target Report: Approach\n"},
                                         {"", "Report_All", "Target Report: All\n"}};
// Only the lower-cased value "k" selects K; "ka" is not equal to "k", so it reaches Ka as the
// group's default.
constexpr RadioChoice kRadarBand[] = {{"k", "K", "Radar Band: K\n"}, {"", "Ka", "Radar Band: Ka\n"}};
// MPH has no word of its own: a report value of "MPH" lower-cases to "mph", matches none of "kph",
// "mps" or "fps", and lands on the default button.
constexpr RadioChoice kSpeedFormat[] = {{"kph", "KPH", "Speed Format: KPH\n"},
                                        {"mps", "MPS", "Speed Format: MPS\n"},
                                        {"fps", "FPS", "Speed Format: FPS\n"},
                                        {"", "MPH", "Speed Format: MPH\n"}};

// The fields are fallback, low and high: an unreadable Sensitivity text sends 8, and typing is
// kept between 1 and 17.
constexpr BoxRange kSensitivityRange{8, 1, 17};
constexpr BoxRange kHoldTimeRange{1000, 0, 9999};
constexpr BoxRange kUpdateRateRange{1, 0, 999};
// Both speed boxes keep 0 to 999, the range that SpeedBox states; they differ only in their
// fallbacks, 200.0 and 5.0.
constexpr BoxRange kMaxSpeedRange{200.0, 0, 999};
constexpr BoxRange kMinSpeedRange{5.0, 0, 999};

// These name the usableWhileConnected field in the table, so a positional row reads as a word
// instead of a bare true or false.
constexpr bool kDisplayOnly = false;
constexpr bool kUsable = true;

// Rows are positional in SettingBinding's member order (key, form, controls, family, prefix,
// choices, range, usableWhileConnected, effect); members left out take their defaults, so a short
// row such as an Ignored one has family None and effect ShownOnly. Choice rows give no controls
// and reach their buttons through choices. Keys must be lower case for FindBinding to match, and
// only the first of two equal keys is ever found. Rows with family None, such as "time" and "left
// channel", never pass Restorable.
constexpr SettingBinding kBindings[] = {
    {"max direction counter", Ignored, {}},
    {"fft bin bitshift", Ignored, {}},
    {"min apd", Text, kMinAPD, DecimalBox, "Min APD: "},
    {"max apd", Text, kMaxAPD, DecimalBox, "Max APD: "},
    {"min tpd", Text, kMinTPD, DecimalBox, "Min TPD: "},
    {"max tpd", Text, kMaxTPD, DecimalBox, "Max TPD: "},
    {"phase offset", Text, kPhaseOffset, DecimalBox, "Phase Offset: "},
    {"v sample start location", Text, kVssl, WholeBox, "V Sample Start Location: "},
    {"v max slope counter", Text, kVmsc, WholeBox, "V Max Slope Counter: "},
    {"zero suppress", Flag, kZeroSuppress, DigitSwitch, "Zero Suppress: "},
    {"continuous", Choice, {}, RadioGroup, {}, kHoldOrContinuous},
    {"error reporting", Flag, kError_Reporting, Switch, "Error Reporting: "},
    {"ps max delta", Ignored, {}},
    {"horizontal", Text, kCosHorz, CosineBox, "Horizontal: "},
    {"vertical", Text, kCosVert, CosineBox, "Vertical: "},
    {"deadband", Text, kDeadband, DecimalBox, "Deadband: "},
    {"left channel", ChannelPair, kChannelCounts, None, {}, {}, {}, kDisplayOnly},
    {"bitshift", Text, kBitshift, WholeBox, "Bitshift: "},
    {"custom protocol", Text, kCustomProtocol, TextBox, "Custom Protocol: "},
    {"serial protocol", ProtocolIndex, kSerialProtocol, DropDown, "Serial Protocol: "},
    {"radar", Choice, {}, RadioGroup, {}, kRadar},
    {"time", DateTime, kDateTime},
    {"sample frequency divider", Text, kSampleFreqDivider, WholeBox, "Sample Frequency Divider: "},
    {"fft k3", Ignored, {}},
    {"fft k2", Ignored, {}},
    {"fft k1", Ignored, {}},
    {"right noise floor", Text, kRightNoiseFloor, DecimalBox, "Right Noise Floor: "},
    {"left noise floor", Text, kLeftNoiseFloor, DecimalBox, "Left Noise Floor: "},
    {"display fractional", Flag, kDispFractional, Switch, "Display Fractional: "},
    {"display vehicles", Flag, kDispVehicles, Switch, "Display Vehicles: "},
    {"sensitivity", Text, kSensitivity, RangedBox, "Sensitivity: ", {}, kSensitivityRange},
    {"tau", Text, ktau, DecimalBox, "tau: "},
    {"data hold time", Text, kSpeedHoldTime, RangedBox, "Data Hold Time: ", {}, kHoldTimeRange},
    {"speed increase count", Text, kSpeedIncreaseCount, WholeBox, "Speed Increase Count: "},
    {"delta lock count", Text, kDeltaLockCount, WholeBox, "Delta Lock Count: "},
    {"maximum speed", Text, kMaxSpeed, SpeedBox, "Maximum Speed: ", {}, kMaxSpeedRange},
    {"minimum speed", Text, kMinSpeed, SpeedBox, "Minimum Speed: ", {}, kMinSpeedRange},
    {"tight k", Text, kTightK, DecimalBox, "Tight K: "},
    {"loose k", Text, kLooseK, DecimalBox, "Loose K: "},
    {"lock delta", Text, kLockDelta, DecimalBox, "Lock Delta: "},
    {"speed lock", Flag, kSpeedLock, Switch, "Speed Lock: "},
    {"baud rate", BaudList, kNewBaudRate, DropDown, "Baud Rate: "},
    {"target select", Choice, {}, RadioGroup, {}, kTargetSelect},
    {"target report", Choice, {}, RadioGroup, {}, kTargetReport},
    {"update rate", Text, kUpdateRate, RangedBox, "Update Rate: ", {}, kUpdateRateRange},
    {"squelch", Flag, kSquelch, Switch, "Squelch: "},
    {"rtc", Flag, krtc, Switch, "rtc: ", {}, {}, kUsable, ReportEffect::OffersClockPage},
    {"accelerometer", Flag, kAccelerometer, Switch, "Accelerometer: "},
    {"radar band", Choice, {}, RadioGroup, {}, kRadarBand},
    {"speed format", Choice, {}, RadioGroup, {}, kSpeedFormat},
    {"vgunn", Text, kVgunn, DecimalBox, "VGUNN: "},
    {"sgnd", Ignored, {}},
    {"rfi_detect_l", Ignored, {}},
    {"5v0", Text, kv5v0, DecimalBox, "5V0: "},
    {"3v3", Text, kv3v3, DecimalBox, "3V3: "},
    {"1v9", Text, kv1v9, DecimalBox, "1V9: "},
    {"7v2", Text, kv7v2, DecimalBox, "7V2: "},
    {"5v2", Text, kv5v2, DecimalBox, "5V2: "},
    // Sent by the serial-number box of the device services.
    {"serial number", Text, kSerialNum, None, {}, {}, {}, kDisplayOnly, ReportEffect::EnablesBoxWhenZero},
    {"display", Ignored, {}},
    {"app id", Text, kAppID, None, {}, {}, {}, kDisplayOnly},
    {"product code", Text, kProductCode, None, {}, {}, {}, kDisplayOnly, ReportEffect::OffersTlxPage},
    {"compile date", Text, kCompileDate, None, {}, {}, {}, kDisplayOnly},
    {"compile time", Text, kCompileTime, None, {}, {}, {}, kDisplayOnly},
    {"minimum magnitude", Text, kMinimumMagnitude, DecimalBox, "Minimum Magnitude: "},
    {"noise ceiling", TextToComma, kNoiseCeiling, DecimalBox, "Noise Ceiling: "},
    {"v min peak delta", Ignored, {}},
};

// The last caption doubles as what an unknown or unreadable rate shows, so it must stay last.
constexpr std::string_view kBaudRateCaptions[] = {"1200",  "2400",  "4800",  "9600",
                                                  "19200", "38400", "57600", "115200"};

}  // namespace

// The constexpr array converts to a span over its static storage, sized to the table's row count.
std::span<const SettingBinding> SettingBindings()
{
    return kBindings;
}

const SettingBinding* FindBinding(std::string_view lowerCaseKey)
{
    // The projection compares each row's key for exact, case-sensitive equality in table order; a
    // key given in any other case finds nothing.
    const auto row = std::ranges::find(kBindings, lowerCaseKey, &SettingBinding::key);
    return row == std::end(kBindings) ? nullptr : &*row;
}

std::span<const std::string_view> BaudRateCaptions()
{
    return kBaudRateCaptions;
}

}  // namespace qz5::config
