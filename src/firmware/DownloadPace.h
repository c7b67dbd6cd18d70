#pragma once

#include "firmware/SRecordFile.h"

#include <chrono>
#include <optional>
#include <string>

namespace qz5::firmware {

struct DownloadPace {
    double recordsPerSecond = 0;
    std::chrono::seconds timeLeft{0};
};

// The pace of a download while record `recordNumber` (1-based) is being sent, `elapsed` after the
// first record went out: the records before it are done, and the time left is the bytes still to
// send at the byte rate measured so far, so long records weigh more than short ones. Nothing until
// a record is done and time has passed.
std::optional<DownloadPace> EstimatePace(const RecordList& records, int recordNumber,
                                         std::chrono::steady_clock::duration elapsed);

// "850 records/s, 1:05 left"
std::string PaceText(const DownloadPace& pace);

}  // namespace qz5::firmware
