#pragma once

#include <map>
#include <optional>
#include <string>

namespace qz5::settings {

// One level's value in the machine-wide access store, and where it stands there.
struct MachineAccessValue {
    std::string where;  // "Line 3" in a file, "Value level1" in the registry
    std::string text;   // empty when the value is not text
};

// The machine-wide access store as read: on Linux the file Tavrin/QZ5Config.ini in the first
// folder of $XDG_CONFIG_DIRS (group "access"), on Windows the registry key
// HKEY_LOCAL_MACHINE\Software\Tavrin\QZ5Config\access.
class MachineAccess {
public:
    static MachineAccess Read();

    // "The access file /etc/xdg/Tavrin/QZ5Config.ini", for messages.
    const std::string& Source() const { return source_; }
    // Why the store is there but cannot be used at all (" cannot be read: ...", " is damaged at
    // line 4: ..."); nothing when it can, or is not there.
    const std::optional<std::string>& Problem() const { return problem_; }
    // The value of a key ("level1"), matched without regard to case; nothing when it is absent.
    std::optional<MachineAccessValue> Find(const std::string& key) const
    {
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::string source_;
    std::optional<std::string> problem_;
    std::map<std::string, MachineAccessValue> values_;  // by lower-case key
};

}  // namespace qz5::settings
