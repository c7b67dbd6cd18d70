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

// A progress report of a download: the record being sent (1-based) and when it was reported.
struct PaceMark {
    int recordNumber = 0;
    std::chrono::steady_clock::time_point at;
};

// The pace between two progress reports of one download: the records done between them, and the
// time left for the bytes still to send at the byte rate measured between them, so long records
// weigh more than short ones. Nothing until a record is done and time has passed.
std::optional<DownloadPace> EstimatePace(const RecordList& records, const PaceMark& from, const PaceMark& to);

// Measures a download's pace from the moment its first data record (S1, S2 or S3) has been
// accepted: the unit erases its memory while it takes the first records, and that wait says
// nothing of how fast the rest goes.
class PaceClock {
public:
    explicit PaceClock(const RecordList& records);
    void Report(const PaceMark& mark);
    std::optional<DownloadPace> Pace() const;

private:
    const RecordList* records_;
    int startsAt_;  // the record number reported once the first data record is accepted
    std::optional<PaceMark> start_;
    PaceMark latest_;
};

// "850 records/s, 1:05 left"
std::string PaceText(const DownloadPace& pace);

// "1:05"
std::string MinutesAndSeconds(std::chrono::seconds length);

}  // namespace qz5::firmware
