/*
 * Turns the programming thread's status and error codes into the text the window shows. Each kind
 * of code has its own table, searched in order by Lookup. A code missing from its table gets a
 * fixed fallback text, so one number can read differently as a status and as an error: 2 is
 * "Downloading" as a status but a rejected request as an error.
 */
#include "firmware/ProgrammingMessages.h"

#include <algorithm>
#include <utility>

namespace qz5::firmware {
namespace {

using Message = std::pair<int, std::string_view>;

constexpr Message kStatusMessages[] = {
    {status::kHandshaking, "Handshaking (turn on unit now)"},
    {status::kDownloading, "Downloading"},
    {status::kErasing, "Erasing"},
    {status::kSuccess, "Success"},
};

// Codes 2, 3, 4 and 7 belong to the unit's loader protocol but no step of the download raises them.
constexpr Message kErrorMessages[] = {
    {error::kPortNotOpened, "Failed to open Comm Port"},
    {2, "Rejected Download Request"},
    {3, "No/Invalid Response from Download"},
    {4, "Rejected Data Request"},
    {error::kNoDataAnswer, "No/Invalid Response from Data"},
    {error::kNoRequestAnswer, "Failed response after Download Request sent"},
    {7, "No Ack for password"},
    {error::kNoVerdict, "Unit Failed to Respond"},
    {error::kInvalidVerdict, "Invalid Unit Response"},
    {error::kRecordRejected, "Unit rejected 'S' data"},
    {error::kRecordNotWritten, "Failed in the data stream"},
    {error::kTerminated, "Programming Thread Terminated"},
};

// A linear search in which the first entry with the code wins; this is enough for these short
// tables.
template <std::size_t N>
std::string_view Lookup(const Message (&table)[N], int code, std::string_view otherwise)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [code](const Message& entry) { return entry.first == code; });
    return found == std::end(table) ? otherwise : found->second;
}

}  // namespace

std::string_view StatusMessage(int code)
{
    // Any status code missing from the table, 0 included, reads as this fallback.
    return Lookup(kStatusMessages, code, "Empty Message (Good)");
}

std::string_view ErrorMessage(int code)
{
    return Lookup(kErrorMessages, code, "Empty Message (Bad)");
}

}  // namespace qz5::firmware
