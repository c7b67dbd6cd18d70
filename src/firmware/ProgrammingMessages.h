#pragma once

#include <string_view>

namespace qz5::firmware {

// Codes of the programming thread's reports. A status and an error may share a number (99):
// which message shows depends on which report is made.
namespace status {
inline constexpr int kHandshaking = 1;
inline constexpr int kDownloading = 2;
inline constexpr int kErasing = 3;
inline constexpr int kSuccess = 99;
}  // namespace status

namespace error {
inline constexpr int kPortNotOpened = 1;
inline constexpr int kNoDataAnswer = 5;
inline constexpr int kNoRequestAnswer = 6;
inline constexpr int kNoVerdict = 96;
inline constexpr int kInvalidVerdict = 97;
inline constexpr int kRecordRejected = 98;
inline constexpr int kRecordNotWritten = 99;
inline constexpr int kTerminated = 101;
}  // namespace error

std::string_view StatusMessage(int code);
std::string_view ErrorMessage(int code);

}  // namespace qz5::firmware
