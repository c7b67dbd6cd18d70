#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qz5::services {

// The console's commands of this session, stepped through with Up and Down as terminals do: Up
// goes to older commands, Down back to newer ones and finally to the text that was being typed
// before the first Up. A command equal to the one before it is kept once; an empty Enter is none.
class CommandHistory {
public:
    void Record(const std::string& command);

    // The command before the one shown, or nothing when there is none older. `typed` is the box's
    // text, kept when stepping starts so that Down can bring it back.
    std::optional<std::string> Older(const std::string& typed);
    // The command after the one shown, then the kept text; nothing when not stepping.
    std::optional<std::string> Newer();

private:
    std::vector<std::string> commands_;
    std::size_t shown_ = 0;  // commands_.size() while not stepping
    std::string typed_;
};

}  // namespace qz5::services
