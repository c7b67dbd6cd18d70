#pragma once

#include <cstddef>
#include <string_view>

namespace qz5::link {

// Read and write time-outs in milliseconds, with the meaning of the Win32 COMMTIMEOUTS that the
// unit's protocol timings were written for:
// - a read of up to N bytes returns as soon as N bytes have arrived; or, once at least one byte has
//   arrived, when the gap after the last byte exceeds readInterval; or when
//   readTotalPerByte * N + readTotalConstant has passed since the read began (possibly with 0 bytes);
// - a write of N bytes returns when all are handed to the driver or when
//   writeTotalPerByte * N + writeTotalConstant has passed; once all are handed over, it also waits
//   until they have left the port (tcdrain), so a reply time-out starts when the line is done.
struct PortTimeouts {
    int readInterval = 0;
    int readTotalPerByte = 0;
    int readTotalConstant = 0;
    int writeTotalPerByte = 0;
    int writeTotalConstant = 0;

    int readTotalFor(std::size_t count) const { return readTotalPerByte * int(count) + readTotalConstant; }
    int writeTotalFor(std::size_t count) const { return writeTotalPerByte * int(count) + writeTotalConstant; }
    bool operator==(const PortTimeouts&) const = default;
};

// The time-out tier of a link rate typed by the user: slow below 4800, middle up to 19200, fast
// from there; a text that is not a whole number counts as 4800.
PortTimeouts TimeoutsForBaudText(std::string_view baudText);

// The line rate for a typed rate: the whole number, or 115200 when the text is not one.
int LineRateForBaudText(std::string_view baudText);

}  // namespace qz5::link
