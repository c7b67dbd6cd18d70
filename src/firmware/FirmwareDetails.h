#pragma once

#include "firmware/SRecordFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qz5::firmware {

// What a loaded firmware file holds, for the technician to check before a download. Each record's
// count is checked against its length and its digits; a record that does not agree is counted as
// unreadable and otherwise left out (the unit is the one that judges it).
struct FirmwareDetails {
    std::size_t records = 0;
    std::size_t dataBytes = 0;  // of the data records (S1, S2, S3)
    std::optional<std::uint32_t> firstAddress;  // of the data, when there is any
    std::optional<std::uint32_t> lastAddress;
    std::string header;  // the printable text of the S0 record
    std::size_t unreadableRecords = 0;
};

FirmwareDetails DescribeFirmware(const RecordList& records);

// "6 records, 52 bytes of data at 0000-0033, header "HDR""
std::string DetailsText(const FirmwareDetails& details);

}  // namespace qz5::firmware
