#pragma once

#include <array>
#include <optional>
#include <string>

namespace qz5::settings {

// What an access level lets the main window show. Levels 1, 2, 3, 4 and 100.
struct AccessFlags {
    bool fullAccess = false;     // level 1
    bool debugAccess = false;    // levels 1-2
    bool casAccess = false;      // levels 1-3
    bool clockAccess = false;    // levels 1-4
    bool showPassword = false;   // levels 1 and 100
    bool operator==(const AccessFlags&) const = default;
};
AccessFlags FlagsForLevel(std::optional<int> level);

// The five access codes, each held only as a libsodium password verifier. Built-in defaults,
// each replaceable by the machine-wide settings file (group `access`, keys level1 ... level100).
// The file fails closed: when it is there but cannot be read, or a level's value in it is no
// usable verifier, no code enters the levels it may have meant to define, and LoadProblem says why.
class AccessCodes {
public:
    static constexpr std::array<int, 5> kLevels{1, 2, 3, 4, 100};

    static AccessCodes Load();

    // What was wrong with the machine-wide file, naming it and the line, for the user at start-up;
    // empty when nothing was.
    const std::string& LoadProblem() const { return loadProblem_; }

    // The level whose code the typed text is (first match in level order). Slow by design
    // (a password hash per code): run it off the window thread.
    std::optional<int> LevelOfTypedCode(const std::string& typed) const;
    // The level whose verifier equals the stored text exactly.
    std::optional<int> LevelOfStoredValue(const std::string& stored) const;
    // The text stored and shown for a level: its verifier (empty for a level that is shut).
    const std::string& VerifierOf(int level) const;

private:
    std::array<std::string, 5> verifiers_;  // empty: no code enters the level
    std::string loadProblem_;
};

}  // namespace qz5::settings
