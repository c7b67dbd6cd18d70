#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "link/ReceivedText.h"
#include "link/SessionLogFile.h"

namespace qz5::link {

// Every line that went over the link in this session, received and sent, each with the time its
// line end passed and its direction, as the lines were on the wire. The oldest lines go once the
// log holds `lineLimit` lines or `byteLimit` bytes (each line counted with what keeping it costs),
// so a device that sends long lines cannot grow the program. Any thread may add; the log takes its
// own lock for as long as it splits a piece into lines.
class SessionLog {
public:
    using Time = std::chrono::system_clock::time_point;
    enum class Direction { Received, Sent };

    static constexpr std::size_t kLineLimit = 100'000;
    static constexpr std::size_t kByteLimit = 16 * 1024 * 1024;

    explicit SessionLog(std::size_t lineLimit = kLineLimit, std::size_t byteLimit = kByteLimit)
        : lineLimit_(lineLimit), byteLimit_(byteLimit)
    {
    }

    // Bytes as they crossed the line; CR LF, a lone CR and a lone LF each end a line.
    void Add(Direction direction, std::string_view bytes, Time time = std::chrono::system_clock::now());

    // One line per entry: "2026-12-13T09:41:07.250Z RX Speed 45 MPH" (UTC, milliseconds; RX
    // received, TX sent), oldest first. A line still waiting for its end is not written.
    void Write(std::ostream& out) const;
    std::size_t LineCount() const;

    // From now on every line also goes to `file`, as Write() writes it, as its line end passes.
    // nullptr stops it. The file replaced is finished and closed.
    void LogToFile(std::unique_ptr<SessionLogFile> file);

private:
    struct Entry {
        Time time;
        Direction direction;
        std::string text;
    };

    void Keep(Entry entry);
    static std::string Formatted(const Entry& entry);
    static std::size_t Cost(const Entry& entry) { return sizeof(Entry) + entry.text.size(); }

    const std::size_t lineLimit_;
    const std::size_t byteLimit_;
    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    std::size_t heldBytes_ = 0;
    ReceivedTextAssembler received_{ReceivedTextAssembler::SplitCrLf::OneLineEnd};
    ReceivedTextAssembler sent_{ReceivedTextAssembler::SplitCrLf::OneLineEnd};
    std::unique_ptr<SessionLogFile> file_;
};

// "2026-12-13T09:41:07.250Z"
std::string IsoUtcMilliseconds(SessionLog::Time time);

}  // namespace qz5::link
