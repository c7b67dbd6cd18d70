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
    ReceivedTextAssembler& lines = direction == Direction::Received ? received_ : sent_;
    for (std::string& line : lines.Append(bytes))
        Keep({time, direction, std::move(line)});
}

void SessionLog::Keep(Entry entry)
{
    entries_.push_back(std::move(entry));
    if (entries_.size() > lineLimit_)
        entries_.pop_front();
}

void SessionLog::Write(std::ostream& out) const
{
    std::lock_guard lock(mutex_);
    const auto writeLine = [&](Time time, Direction direction, const std::string& text) {
        out << IsoUtcMilliseconds(time) << (direction == Direction::Received ? " RX " : " TX ") << text << '\n';
    };
    for (const Entry& entry : entries_)
        writeLine(entry.time, entry.direction, entry.text);
}

std::size_t SessionLog::LineCount() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace qz5::link
