/*
 * Estimates a firmware download's speed and time left from two progress marks. The time left is
 * weighted by record bytes. PaceClock ignores marks until the record after the first data record.
 * Estimates are then made between that first counted mark and the latest one, and formatted as
 * text.
 */
#include "firmware/DownloadPace.h"

#include <cmath>
#include <cstdio>

namespace qz5::firmware {
namespace {

bool IsDataRecord(std::string_view record)
{
    // The second character is the record type digit, as in "S1…".
    return record.size() > 1 && (record[1] == '1' || record[1] == '2' || record[1] == '3');
}

// The number of the record that goes out once the first data record is accepted.
int RecordAfterFirstData(const RecordList& records)
{
    std::size_t index = 0;
    while (index < records.size() && !IsDataRecord(records[index]))
        ++index;
    // If the first data record is at index 1, it is record 2 (1-based), and timing starts at
    // record 3.
    return int(index) + 2;  // 1-based, and the one after it
}

}  // namespace

std::optional<DownloadPace> EstimatePace(const RecordList& records, const PaceMark& from, const PaceMark& to)
{
    const double seconds = std::chrono::duration<double>(to.at - from.at).count();
    const int done = to.recordNumber - from.recordNumber;
    // If no record is done, no time has passed, the start is before record 1 or the end is beyond
    // the list, no estimate is made.
    if (from.recordNumber < 1 || done < 1 || seconds <= 0 || std::size_t(to.recordNumber - 1) > records.size())
        return std::nullopt;
    const double bytesBefore = double(records.BytesBefore(std::size_t(from.recordNumber - 1)));
    const double bytesDone = double(records.BytesBefore(std::size_t(to.recordNumber - 1))) - bytesBefore;
    const double bytesLeft = double(records.TextBytes()) - bytesBefore - bytesDone;
    // If 2000 bytes took 4 s and 6000 bytes remain, the time left is 6000 × 4 / 2000 = 12 s.
    const double secondsLeft = bytesLeft * seconds / bytesDone;
    // Rounding up shows a partial last second as a whole one.
    return DownloadPace{done / seconds, std::chrono::seconds(std::llround(std::ceil(secondsLeft)))};
}

PaceClock::PaceClock(const RecordList& records) : records_(&records), startsAt_(RecordAfterFirstData(records)) {}

void PaceClock::Report(const PaceMark& mark)
{
    // Only the first mark at or past startsAt_ becomes the start; later marks update only latest_.
    if (!start_ && mark.recordNumber >= startsAt_)
        start_ = mark;
    latest_ = mark;
}

std::optional<DownloadPace> PaceClock::Pace() const
{
    if (!start_)
        return std::nullopt;
    return EstimatePace(*records_, *start_, latest_);
}

std::string PaceText(const DownloadPace& pace)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f records/s, ", pace.recordsPerSecond);
    return text + MinutesAndSeconds(pace.timeLeft) + " left";
}

std::string MinutesAndSeconds(std::chrono::seconds length)
{
    const long long seconds = length.count();
    char text[32];
    // 65 seconds gives "1:05".
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace qz5::firmware
