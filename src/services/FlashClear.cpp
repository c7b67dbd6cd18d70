/*
 * Drives the flash-clear exchange. ClearFlash takes the read lock, turns echo off and runs
 * ConfirmClear, then Settle, which goes on to RestoreSerialNumber when there is a serial number to
 * give back. Each step reports a Confirmation, and ClearFlash maps it to a FlashClearEnd. Rejected
 * releases the lock before echo is turned back on. Silent takes the link down through Disconnect.
 * Only a run that gets through every step goes on, after the lock scope ends, to query the device
 * again.
 */
#include "services/FlashClear.h"

#include <chrono>
#include <mutex>

#include "common/DecimalText.h"
#include "link/Link.h"
#include "link/Transactions.h"

namespace qz5::services {

namespace {

using namespace std::chrono_literals;

constexpr int kMaxConfirmations = 4;
constexpr auto kConfirmationPause = 3000ms;
constexpr auto kSettlingPause = 1000ms;
constexpr int kMaxSerialAnswerReads = 4;
constexpr auto kSerialAnswerPause = 200ms;

bool Holds(const std::string& chunk, std::string_view word)
{
    return chunk.find(word) != std::string::npos;
}

std::string SerialNumberLine(std::int32_t number)
{
    return "Serial Number: " + std::to_string(number) + "\n";
}

enum class Confirmation { Confirmed, Rejected, Silent, LineLost };

// "Clear Flash", then "OK" every three seconds while the unit has not answered "OK". The chunk read
// after the last confirmation is not examined.
Confirmation ConfirmClear(link::Link& link)
{
    link.SendDeviceCommand("Clear Flash\n");
    std::string chunk = link.ReadReplyChunk();
    int confirmations = 0;
    // For example, an "OK" in the reply to the third "OK" leaves confirmations at 3, which gives
    // Confirmed. After the fourth "OK" the loop ends whatever that reply holds, and the result is
    // Silent.
    while (!Holds(chunk, "OK") && confirmations < kMaxConfirmations) {
        if (link.PortLost())
            return Confirmation::LineLost;
        // "REJECT" is looked for only in a chunk that does not also hold "OK".
        if (Holds(chunk, "REJECT"))
            return Confirmation::Rejected;
        link.Pause(kConfirmationPause);
        if (link.PortLost())
            return Confirmation::LineLost;
        link.SendDeviceCommand("OK\n");
        chunk = link.ReadReplyChunk();
        ++confirmations;
    }
    if (link.PortLost())
        return Confirmation::LineLost;
    return confirmations < kMaxConfirmations ? Confirmation::Confirmed : Confirmation::Silent;
}

// Gives the serial number back; Silent when no "OK" came within the first three answer reads.
Confirmation RestoreSerialNumber(link::Link& link, link::ConnectView& view, const FlashClearRequest& request)
{
    // The chunk starts out as the sent line, which holds no "OK", so the first pass always reads.
    std::string chunk = SerialNumberLine(request.serialNumber);
    if (request.fullAccess)
        view.AppendOutputLine(chunk.substr(0, chunk.size() - 1));
    link.SendDeviceCommand(chunk);
    for (int reads = 0; reads < kMaxSerialAnswerReads; ++reads) {
        if (Holds(chunk, "OK"))
            return Confirmation::Confirmed;
        chunk = link.ReadReplyChunk();
        link.Pause(kSerialAnswerPause);
        if (link.PortLost())
            return Confirmation::LineLost;
    }
    return Confirmation::Silent;
}

// The settling pause and its read, then the serial number given back when there is one.
Confirmation Settle(link::Link& link, link::ConnectView& view, const FlashClearRequest& request)
{
    link.Pause(kSettlingPause);
    link.ReadReplyChunk();
    if (link.PortLost())
        return Confirmation::LineLost;
    // A serial number of 0 or less skips the restore.
    return request.serialNumber > 0 ? RestoreSerialNumber(link, view, request) : Confirmation::Confirmed;
}

}  // namespace

std::int32_t SerialNumberToRestore(std::string_view serialNumText)
{
    // Any text that is not a whole number gives 0, which means no restore.
    return common::ReadWholeNumberOr(serialNumText, 0);
}

FlashClearEnd ClearFlash(link::Link& link, link::ConnectView& view, const FlashClearRequest& request)
{
    {
        // A unique_lock is used so that the Rejected path can release the lock before it returns.
        std::unique_lock guard(link.ReadLock());
        view.AppendOutputLine("Please Wait.....");
        link.SetEcho(false);
        Confirmation confirmation = ConfirmClear(link);
        if (confirmation == Confirmation::Rejected) {
            guard.unlock();
            link.SetEcho(true);
            return FlashClearEnd::Rejected;
        }
        if (confirmation == Confirmation::Confirmed)
            confirmation = Settle(link, view, request);
        if (confirmation == Confirmation::LineLost)
            return FlashClearEnd::LineLost;
        if (confirmation == Confirmation::Silent) {
            link::Disconnect(link, view);
            return FlashClearEnd::TimedOut;
        }
    }
    // This runs after the lock scope has ended.
    if (request.debugAccess)
        view.AppendOutputLine("Reget Info");
    link::QueryDevice(link, view);
    view.AppendOutputLine("Done");
    return FlashClearEnd::Done;
}

std::optional<std::string> SerialNumberCommand(std::string_view typed)
{
    // A failed read sends nothing.
    const auto number = common::ReadWholeNumber(typed);
    if (!number)
        return std::nullopt;
    return SerialNumberLine(*number);
}

}  // namespace qz5::services
