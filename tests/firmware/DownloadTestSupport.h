/*
 * Shared data for the download tests: six S-record texts, each ending in CR as the loader keeps
 * them; a way to build them into the shared, read-only record list a download thread takes; and
 * the recorder events the tests expect. Joined gives the bytes a unit should receive when every
 * text goes out once, in order.
 */
#pragma once

// What the download tests share: the records of a small firmware and the reports they expect.

#include "firmware/SRecordFile.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace qz5::firmware::test {

inline std::vector<std::string> SixRecords()
{
    return {"S00600004844521B\r", "S1130000285F245F2212226A000424290008237C2A\r",
            "S11300100002000800082629001853812341001813\r", "S113002041E900084E42234300182342000824A952\r",
            "S107003000144ED492\r", "S9030000FC\r"};
}

inline std::shared_ptr<const RecordList> ListOf(const std::vector<std::string>& texts)
{
    auto records = std::make_shared<RecordList>();
    for (const std::string& text : texts)
        text.copy(records->Append(text.size()), text.size());
    return records;
}

inline std::string Joined(const std::vector<std::string>& texts)
{
    return std::accumulate(texts.begin(), texts.end(), std::string());
}

using Events = std::vector<std::string>;

// Status events are spelled as ProgrammingRecorder writes them: its "status:" prefix, then the
// message text.
inline const std::string kHandshaking = "status:Handshaking (turn on unit now)";
inline const std::string kDownloading = "status:Downloading";
inline const std::string kErasing = "status:Erasing";
inline const std::string kSuccess = "status:Success";

}  // namespace qz5::firmware::test
