#pragma once

#include <span>
#include <string_view>

namespace qz5::config {

// How a report value is read and shown.
enum class ValueForm {
    Text,           // the value as received
    TextToComma,    // the value before its first comma; empty without a comma
    Flag,           // on when the lower-cased value is exactly "t"
    Choice,         // the first choice word equal to the lower-cased value, else the default
    BaudList,       // a whole number looked up among the list's captions, else "115200"
    ProtocolIndex,  // the whole number before the first comma is the list position
    ChannelPair,    // "Left n, Right m" into the right and the left count
    DateTime,       // year/month/day hour:minute:second into six boxes
    Ignored,        // known to the program, shown nowhere
};

// How a change of a control goes back to the unit.
enum class CommandFamily {
    None,          // display only, or sent by another part of the program
    RadioGroup,    // the button that becomes selected sends its own line
    Switch,        // every change of the check box sends prefix + "T" or "F"
    DigitSwitch,   // every change of the check box sends prefix + "1" or "0"
    DecimalBox,    // Enter sends prefix + the text cut to three decimals
    WholeBox,      // Enter writes the whole number back and sends prefix + it
    CosineBox,     // Enter sends prefix + the single-precision value; takes part in pending edits
    RangedBox,     // Enter sends prefix + a whole number; typing is kept within a range
    SpeedBox,      // Enter sends prefix + "%.1f"; typing is kept within 0 to 999
    TextBox,       // Enter sends prefix + the text as typed
    DropDown,      // a user's change of selection sends prefix + a number
};

// What a row's report value does beyond showing in its controls.
enum class ReportEffect {
    ShownOnly,
    OffersClockPage,     // a value that is on offers the Time/Date page
    OffersTlxPage,       // a value that begins with "TLX" offers the TLX page
    EnablesBoxWhenZero,  // a value of 0 (a unit without a number) lets the user type one
};

// One button of a radio group: the lower-case report word that selects it (empty for the group's
// default), the button and the line it sends when it becomes selected.
struct RadioChoice {
    std::string_view word;
    std::string_view control;
    std::string_view line;
};

// The number rules of an Enter-to-send box: what an unreadable text sends, and the range that the
// box's change handler keeps.
struct BoxRange {
    double fallback = 0;
    int low = 0;
    int high = 0;
};

// One setting of the unit: where its report value shows, and how a change of it is sent back.
struct SettingBinding {
    std::string_view key;                         // report key in lower case
    ValueForm form;
    std::span<const std::string_view> controls;   // the controls the value shows in (none: a radio group)
    CommandFamily family = CommandFamily::None;
    std::string_view prefix = {};                 // the command text before the value
    std::span<const RadioChoice> choices = {};    // RadioGroup: in the order the words are tested
    BoxRange range = {};
    bool usableWhileConnected = true;             // false: display only, or enabled by a report
    ReportEffect effect = ReportEffect::ShownOnly;
};

// Every key of the configuration and identity reports, in the order they are tested.
std::span<const SettingBinding> SettingBindings();

// The row of a report key given in lower case, or null for a key the program does not know.
const SettingBinding* FindBinding(std::string_view lowerCaseKey);

// The captions of the baud-rate list; the last one is what an unknown rate shows.
std::span<const std::string_view> BaudRateCaptions();

}  // namespace qz5::config
