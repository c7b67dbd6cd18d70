#pragma once

#include <optional>
#include <string>

namespace qz5::config {

// The text an Enter-to-send box held when the user began typing in it. A record belongs to the
// box that made it: another box never compares against it, and leaving any such box clears it.
// The empty text counts as nothing recorded.
class PendingEdit {
public:
    // Before every key typed into `box`: records its text unless it already holds a record.
    void BeforeKey(const void* box, const std::string& text);
    // After Enter sent the box's value: the sent text is now the unchanged one.
    void AfterSend(const void* box, const std::string& text);
    // On leaving `box`: its record when that differs from the box's `text` (the user is asked
    // whether to send, and No puts the record back). The record is cleared in every case.
    std::optional<std::string> TakeOnLeave(const void* box, const std::string& text);
    void Clear();

private:
    const void* box_ = nullptr;
    std::string text_;
};

}  // namespace qz5::config
