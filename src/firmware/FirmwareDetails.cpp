/*
 * Summarises a list of S-record lines for display. DescribeFirmware decodes each record's
 * hexadecimal digits with BytesOf, checks them against the record's own count and type, and folds
 * each readable record into one FirmwareDetails through Describe. Records that fail these checks
 * are only counted. DetailsText then turns the finished details into one line, using Hex to print
 * both addresses with the same number of digits.
 */
#include "firmware/FirmwareDetails.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace qz5::firmware {
namespace {

constexpr std::size_t kCountAt = 2;    // "S", the type, then the count
constexpr std::size_t kAddressAt = 4;  // after the count
constexpr std::size_t kLineEnd = 1;    // the CR that stands for the line end

// Accepts upper- and lower-case digits alike; any other character gives nothing.
std::optional<int> DigitOf(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return std::nullopt;
}

// The bytes a record's digits stand for, from its count on; nothing unless the count agrees with
// the record's length and every digit is hexadecimal.
std::optional<std::vector<std::uint8_t>> BytesOf(std::string_view record)
{
    if (record.size() < kAddressAt + kLineEnd || record[0] != 'S')
        return std::nullopt;
    const std::size_t digitsEnd = record.size() - kLineEnd;
    // The digits from the count up to the line end must pair into whole bytes.
    if ((digitsEnd - kCountAt) % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = kCountAt; at < digitsEnd; at += 2) {
        const auto high = DigitOf(record[at]);
        const auto low = DigitOf(record[at + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes.push_back(std::uint8_t(*high * 16 + *low));
    }
    // The count covers every byte after itself: "S1", count 03, a 2-byte address and a checksum,
    // plus the CR, make 2*3 + 4 + 1 = 11 characters.
    if (record.size() != 2 * std::size_t(bytes[0]) + kAddressAt + kLineEnd)
        return std::nullopt;
    return bytes;
}

// The address length of each record type; 0 for a type that is no S-record type.
std::size_t AddressBytes(char type)
{
    switch (type) {
    case '0': case '1': case '5': case '9':
        return 2;
    case '2': case '6': case '8':
        return 3;
    case '3': case '7':
        return 4;
    default:
        return 0;
    }
}

bool IsData(char type)
{
    return type == '1' || type == '2' || type == '3';
}

std::string Printable(const std::uint8_t* from, std::size_t count)
{
    std::string text;
    // Bytes outside printable ASCII are dropped, not replaced, so the text can be shorter than
    // count.
    for (std::size_t i = 0; i < count; ++i)
        if (from[i] >= 0x20 && from[i] < 0x7f)
            text += char(from[i]);
    return text;
}

void Describe(char type, const std::vector<std::uint8_t>& bytes, FirmwareDetails& details)
{
    // bytes: count, address, data, checksum
    const std::size_t address = AddressBytes(type);
    // Takes away the count byte, the address and the checksum: an S1 record with count 0x13 has 20
    // bytes, and 20 - 1 - 2 - 1 = 16 of them are data.
    const std::size_t data = bytes.size() - 1 - address - 1;
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < address; ++i)
        at = (at << 8) | bytes[1 + i];
    const std::uint8_t* dataBytes = bytes.data() + 1 + address;
    // Only the first S0 record with printable text sets the header.
    if (type == '0' && details.header.empty())
        details.header = Printable(dataBytes, data);
    // Header, count and start records, and data records without data, leave the size and the range
    // unchanged.
    if (!IsData(type) || data == 0)
        return;
    details.dataBytes += data;
    const std::uint32_t last = at + std::uint32_t(data - 1);
    details.firstAddress = std::min(details.firstAddress.value_or(at), at);
    details.lastAddress = std::max(details.lastAddress.value_or(last), last);
}

std::string Hex(std::uint32_t value, std::uint32_t widest)
{
    // Both addresses use the width the last address needs: a last address of 0x1FFFF gives 6
    // digits, so a first address of 0x10000 prints as 010000.
    const int digits = widest > 0xFFFFFF ? 8 : widest > 0xFFFF ? 6 : 4;
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

}  // namespace

FirmwareDetails DescribeFirmware(const RecordList& records)
{
    FirmwareDetails details;
    details.records = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view record = records[i];
        const auto bytes = BytesOf(record);
        // An unknown type character gives 0, which makes the record unreadable even when its
        // digits and count agree.
        const std::size_t address = record.size() > 1 ? AddressBytes(record[1]) : 0;
        if (!bytes || address == 0 || bytes->size() < 1 + address + 1) {
            ++details.unreadableRecords;
            continue;
        }
        Describe(record[1], *bytes, details);
    }
    return details;
}

std::string DetailsText(const FirmwareDetails& details)
{
    std::string text = std::to_string(details.records) + (details.records == 1 ? " record, " : " records, ");
    text += std::to_string(details.dataBytes) + " bytes of data";
    if (details.firstAddress && details.lastAddress)
        text += " at " + Hex(*details.firstAddress, *details.lastAddress) + "-" +
                Hex(*details.lastAddress, *details.lastAddress);
    if (!details.header.empty())
        text += ", header \"" + details.header + "\"";
    if (details.unreadableRecords > 0)
        text += ", " + std::to_string(details.unreadableRecords) + " unreadable";
    return text;
}

}  // namespace qz5::firmware
