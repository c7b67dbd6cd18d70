// The details of a firmware file shown before a download: records, data bytes, address range and
// header, each record checked against its own length.

#include "firmware/FirmwareDetails.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qz5::firmware {
namespace {

// Adds the CR that the loader keeps at the end of each text, so DescribeFirmware sees records as a
// loaded file would give them.
RecordList ListOf(const std::vector<std::string>& lines)
{
    RecordList records;
    for (const std::string& line : lines) {
        const std::string text = line + "\r";
        text.copy(records.Append(text.size()), text.size());
    }
    return records;
}

// lines are record texts without line ends; text is exactly what DetailsText must print for them.
struct DetailsCase {
    const char* name;
    std::vector<std::string> lines;
    std::string text;
};

// Lets gtest print a parameter as its case name in failure messages instead of its raw bytes.
void PrintTo(const DetailsCase& testCase, std::ostream* out) { *out << testCase.name; }

class Details : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(Details, CountRecordsDataAndAddressesFromTheRecords)
{
    EXPECT_EQ(DetailsText(DescribeFirmware(ListOf(GetParam().lines))), GetParam().text);
}

// Worked counts: in S37Descending, count 09 is 4 address, 4 data and 1 checksum byte at 20000010,
// and count 08 is 3 data bytes at 20000000, so the result is 7 bytes spanning 20000000-20000013,
// whatever the record order. The printed address width follows the record type: 4, 6 or 8 digits.
// In CountTooShortForTheAddress, "S1020000" has count 2, too short for a 2-byte address plus a
// checksum.
INSTANTIATE_TEST_SUITE_P(
    Files, Details,
    ::testing::Values(
        // S0 "HDR"; 16 + 16 + 4 data bytes at 0000-0033; S9 end.
        DetailsCase{"S19",
                    {"S00600004844521B", "S1130000285F245F2212226A000424290008237C2A",
                     "S11300100002000800082629001853812341001813", "S107003000144ED492", "S9030000FC"},
                    "5 records, 36 bytes of data at 0000-0033, header \"HDR\""},
        DetailsCase{"S28", {"S20801000001020304EE", "S804010000FA"}, "2 records, 4 bytes of data at 010000-010003"},
        DetailsCase{"S37Descending",
                    {"S30920000010AABBCCDD00", "S3082000000011223300", "S70500000000FA"},
                    "3 records, 7 bytes of data at 20000000-20000013"},
        DetailsCase{"LowerCaseDigits", {"S1050010abcd00"}, "1 record, 2 bytes of data at 0010-0011"},
        DetailsCase{"NoData", {"S00600004844521B", "S9030000FC"}, "2 records, 0 bytes of data, header \"HDR\""},
        DetailsCase{"HeaderWithoutControlCharacters", {"S0060000410A4200"}, "1 record, 0 bytes of data, header \"AB\""},
        // The count says 0x13 bytes, the record holds fewer digits: not believed.
        DetailsCase{"CountLongerThanTheRecord", {"S1130000285F"}, "1 record, 0 bytes of data, 1 unreadable"},
        DetailsCase{"CountTooShortForTheAddress", {"S1020000"}, "1 record, 0 bytes of data, 1 unreadable"},
        DetailsCase{"NotHexadecimal", {"S1050010XYZW00"}, "1 record, 0 bytes of data, 1 unreadable"},
        DetailsCase{"UnknownType", {"S4050010ABCD00"}, "1 record, 0 bytes of data, 1 unreadable"}),
    testsupport::CaseName());

TEST(Details, SumTheDataOfEveryDataRecord)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) {
        char line[64];
        // Count 0x0D is 4 address bytes, 8 data bytes and 1 checksum byte; each record starts 8
        // bytes after the one before it, beginning at 0x08000000, so 300 records hold 2400 bytes
        // and end at 0x08000000 + 2399.
        std::snprintf(line, sizeof line, "S30D%08X0102030405060708%02X", 0x08000000 + i * 8, 0);
        lines.push_back(line);
    }
    const FirmwareDetails details = DescribeFirmware(ListOf(lines));
    EXPECT_EQ(details.records, 300u);
    EXPECT_EQ(details.dataBytes, 2400u);
    EXPECT_EQ(details.firstAddress, 0x08000000u);
    EXPECT_EQ(details.lastAddress, 0x08000000u + 2399);
    EXPECT_EQ(details.unreadableRecords, 0u);
}

}  // namespace
}  // namespace qz5::firmware
