#include "firmware/DownloadPace.h"

#include <cmath>
#include <cstdio>

namespace qz5::firmware {

std::optional<DownloadPace> EstimatePace(const RecordList& records, int recordNumber,
                                         std::chrono::steady_clock::duration elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (recordNumber < 2 || seconds <= 0)
        return std::nullopt;
    const std::size_t done = std::min<std::size_t>(std::size_t(recordNumber - 1), records.size());
    const double bytesDone = double(records.BytesBefore(done));
    const double bytesLeft = double(records.TextBytes()) - bytesDone;
    const double secondsLeft = bytesLeft * seconds / bytesDone;
    return DownloadPace{double(done) / seconds, std::chrono::seconds(std::llround(std::ceil(secondsLeft)))};
}

std::string PaceText(const DownloadPace& pace)
{
    const long long seconds = pace.timeLeft.count();
    char text[64];
    std::snprintf(text, sizeof text, "%.0f records/s, %lld:%02lld left", pace.recordsPerSecond, seconds / 60,
                  seconds % 60);
    return text;
}

}  // namespace qz5::firmware
