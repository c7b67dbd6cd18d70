#include "app/ConnectedControls.h"

namespace qz5::app {

namespace {

// Short names keep the table readable: kOn follows the link, kOff the reverse.
constexpr UsableWhile kOn = UsableWhile::Connected;
constexpr UsableWhile kOff = UsableWhile::Disconnected;

// The buttons of the unit first, then the port choice, then every setting, in the order they are
// switched.
constexpr ConnectedControl kConnectedControls[] = {
    {"OK", kOn}, {"Defaults", kOn}, {"Reboot", kOn}, {"Port", kOff}, {"Baud", kOff}, {"MPH", kOn},
    {"KPH", kOn}, {"FPS", kOn}, {"MPS", kOn}, {"Ka", kOn}, {"K", kOn}, {"UpdateRate", kOn},
    {"Report_All", kOn}, {"Report_Approach", kOn}, {"Report_Recede", kOn}, {"Select_Fast", kOn},
    {"Select_Strong", kOn}, {"NewBaudRate", kOn}, {"Date_Year", kOn}, {"Date_Mon", kOn},
    {"Date_Day", kOn}, {"Date_Hour", kOn}, {"Date_Min", kOn}, {"Date_Sec", kOn}, {"GetDate", kOn},
    {"GetPCDate", kOn}, {"SetDate", kOn}, {"Radar_Label", kOn}, {"Radar_On", kOn},
    {"Radar_Off", kOn}, {"Lock_Cont", kOn}, {"Lock_Hold", kOn}, {"SpeedHoldTime", kOn},
    {"MaxSpeed", kOn}, {"MinSpeed", kOn}, {"Sensitivity", kOn}, {"SerialProtocol", kOn},
    {"ViewConfig", kOn}, {"Start", kOn}, {"Stop", kOn}, {"LogStatus", kOn}, {"LogTest", kOn},
    {"LogTestRepeat", kOn}, {"LogGet", kOn}, {"LogReset", kOn}, {"CustomProtocol", kOn},
    {"GetID", kOn}, {"RegetInfo", kOn}, {"CosHorz", kOn}, {"CosVert", kOn}, {"ZeroSuppress", kOn},
    {"Calibrate", kOn}, {"v5v2", kOn}, {"v7v2", kOn}, {"v1v9", kOn}, {"v3v3", kOn}, {"v5v0", kOn},
    {"Vgunn", kOn}, {"LockDelta", kOn}, {"LooseK", kOn}, {"TightK", kOn}, {"DeltaLockCount", kOn},
    {"SpeedIncreaseCount", kOn}, {"tau", kOn}, {"LeftNoiseFloor", kOn}, {"RightNoiseFloor", kOn},
    {"SampleFreqDivider", kOn}, {"Bitshift", kOn}, {"Deadband", kOn}, {"Vmsc", kOn}, {"Vssl", kOn},
    {"MaxTPD", kOn}, {"MinTPD", kOn}, {"MaxAPD", kOn}, {"MinAPD", kOn}, {"PhaseOffset", kOn},
    {"Accelerometer", kOn}, {"rtc", kOn}, {"Squelch", kOn}, {"SpeedLock", kOn},
    {"DispVehicles", kOn}, {"DispFractional", kOn}, {"Error_Reporting", kOn}, {"ClearFlash", kOn},
    {"TimeBut", kOn}, {"SelectedSerial", kOn}, {"SerialNumEntry", kOn}, {"SerialNumList", kOn},
    {"AddSerialNum", kOn}, {"DeleteSelected", kOn}, {"MinimumMagnitude", kOn},
    {"NoiseCeiling", kOn},
};

}  // namespace

std::span<const ConnectedControl> ConnectedControls()
{
    return kConnectedControls;
}

}  // namespace qz5::app
