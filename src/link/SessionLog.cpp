/*
 * Splits the bytes added for each direction into lines, with one assembler for received bytes and
 * one for sent. Each line is stamped with the time passed to Add and kept in a deque that is
 * trimmed from the front by line count and byte cost. While a file is attached, each kept line is
 * also formatted and handed to it. Add, Write, LineCount and the file swap all take the one mutex.
 */
#include "link/SessionLog.h"

#include <cstdio>

namespace qz5::link {

std::string IsoUtcMilliseconds(SessionLog::Time time)
{
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<milliseconds>(time - day)};
    char text[64];  // room for any year the formatter could be handed
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()),
                  int(clock.seconds().count()), int(clock.subseconds().count()));
    return text;
}

void SessionLog::Add(Direction direction, std::string_view bytes, Time time)
{
    std::lock_guard lock(mutex_);
    // Each direction has its own assembler, so an unfinished received line is never joined to sent
    // bytes, nor the other way round.
    ReceivedTextAssembler& lines = direction == Direction::Received ? received_ : sent_;
    for (std::string& line : lines.Append(bytes))
        Keep({time, direction, std::move(line)});
}

void SessionLog::Keep(Entry entry)
{
    if (file_)
        file_->Add(Formatted(entry));
    heldBytes_ += Cost(entry);
    entries_.push_back(std::move(entry));
    // Trimming runs after the push, so a single line costing more than byteLimit_ is dropped at
    // once and leaves the deque empty with heldBytes_ back at 0.
    while (entries_.size() > lineLimit_ || heldBytes_ > byteLimit_) {
        heldBytes_ -= Cost(entries_.front());
        entries_.pop_front();
    }
}

std::string SessionLog::Formatted(const Entry& entry)
{
    return IsoUtcMilliseconds(entry.time) + (entry.direction == Direction::Received ? " RX " : " TX ") + entry.text +
           '\n';
}

void SessionLog::Write(std::ostream& out) const
{
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_)
        out << Formatted(entry);
}

void SessionLog::LogToFile(std::unique_ptr<SessionLogFile> file)
{
    {
        std::lock_guard lock(mutex_);
        file_.swap(file);
    }
    // The file replaced writes out its queue here, where no adder waits for it.
}

std::size_t SessionLog::LineCount() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace qz5::link
