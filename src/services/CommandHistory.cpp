/*
 * Keeps this session's console commands with a cursor, shown_, that Older moves back and Newer
 * moves forward; typed_ holds the box text from before stepping began.
 */
#include "services/CommandHistory.h"

namespace qz5::services {

void CommandHistory::Record(const std::string& command)
{
    if (!command.empty() && (commands_.empty() || commands_.back() != command))
        commands_.push_back(command);
    // Every Record ends stepping, even one for an empty or repeated command that is not stored.
    shown_ = commands_.size();
    typed_.clear();
}

std::optional<std::string> CommandHistory::Older(const std::string& typed)
{
    if (shown_ == 0)
        return std::nullopt;
    if (shown_ == commands_.size())
        typed_ = typed;
    return commands_[--shown_];
}

std::optional<std::string> CommandHistory::Newer()
{
    if (shown_ == commands_.size())
        return std::nullopt;
    ++shown_;
    return shown_ == commands_.size() ? typed_ : commands_[shown_];
}

}  // namespace qz5::services
