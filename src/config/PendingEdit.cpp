/*
 * Keeps one box's text from before typing began, so leaving that box can report an unsent change.
 */
#include "config/PendingEdit.h"

namespace qz5::config {

void PendingEdit::BeforeKey(const void* box, const std::string& text)
{
    // A new box or an empty record starts over; otherwise the text from before the first key
    // stays.
    if (box_ != box || text_.empty()) {
        box_ = box;
        text_ = text;
    }
}

void PendingEdit::AfterSend(const void* box, const std::string& text)
{
    box_ = box;
    text_ = text;
}

std::optional<std::string> PendingEdit::TakeOnLeave(const void* box, const std::string& text)
{
    std::optional<std::string> recorded;
    if (box_ == box && !text_.empty() && text_ != text)
        recorded = text_;
    Clear();
    return recorded;
}

void PendingEdit::Clear()
{
    box_ = nullptr;
    text_.clear();
}

}  // namespace qz5::config
