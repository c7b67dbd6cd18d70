#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz5::link {
class Link;
class ConnectView;
}  // namespace qz5::link

namespace qz5::services {

// What the flash clear takes from the window when it starts.
struct FlashClearRequest {
    std::int32_t serialNumber = 0;  // restored afterwards when greater than 0
    bool fullAccess = false;        // shows the restore line in the Output pane
    bool debugAccess = false;       // shows "Reget Info"
};

enum class FlashClearEnd {
    Done,      // cleared, serial number given back, settings read again
    Rejected,  // the unit answered "REJECT": nothing more was sent, the link stays up
    TimedOut,  // no "OK" in time: the link was taken down as the Connect button does
    LineLost,  // the device went away: nothing more was sent, and the link's lost-line path, which
               // notices it once the read lock is free, takes the link down and says so
};

// The serial number to give back: the box's text as a whole number, 0 for any other text.
std::int32_t SerialNumberToRestore(std::string_view serialNumText);

// "Clear Flash" under the read lock and without echo: up to four "OK" confirmations three
// seconds apart until the unit answers "OK", a settling pause, the serial number given back (up
// to four answer reads 200 ms apart), then the configuration query. Pauses go through the link;
// after each pause and each read it looks whether the line is still there.
FlashClearEnd ClearFlash(link::Link& link, link::ConnectView& view, const FlashClearRequest& request);

// The "SerialNum" command for the typed text, or nothing when the text is not a whole number: the
// unit's identity is never overwritten by a typing slip.
std::optional<std::string> SerialNumberCommand(std::string_view typed);

}  // namespace qz5::services
