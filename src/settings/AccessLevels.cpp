#include "settings/AccessLevels.h"

#include "settings/MachineAccess.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <regex>
#include <sodium.h>
#include <stdexcept>

namespace qz5::settings {

namespace {

// The built-in access codes, in the order of AccessCodes::kLevels, each as a libsodium
// crypto_pwhash_str verifier (argon2id, interactive limits). Only these verifiers are kept; the
// codes themselves are handed to administrators separately.
constexpr std::array<const char*, 5> kBuiltInVerifiers{
    "$argon2id$v=19$m=65536,t=2,p=1$QGymbzZmmeQ+RFR5hmtfPA$oRoZXoBGSjctHsx2jfKeVsay4weJ5YaaykUtMFih31g",
    "$argon2id$v=19$m=65536,t=2,p=1$LYcOJ15/43lUueScn9r3KQ$Kqg4ibOeg92czXHOhvCmeW2zYQGlRKEVTSXGKjHAhgs",
    "$argon2id$v=19$m=65536,t=2,p=1$NvCT6u17aRa4ssGSCt1Dig$FCHs2feZwrkNCiDSi3ZhuSAgSn5fAlAjqLLz1CgT/S8",
    "$argon2id$v=19$m=65536,t=2,p=1$oqgbvr2khRJk4fsdmC1nzw$EwcAIy3P/DmmmfC7M+3n5zrQKqYiyMnda4nmW7ClCEw",
    "$argon2id$v=19$m=65536,t=2,p=1$vHdH5Mmhyk4zLQRbjT2Kuw$vorMRDNVNTgKmeJf889KEfV9d4bb7IORLzujYXb3sqY",
};

struct LevelFlags {
    int level;
    AccessFlags flags;
};

constexpr std::array<LevelFlags, 5> kLevelFlags{{
    // level  full   debug  cas    clock  password field shown
    {1, {true, true, true, true, true}},
    {2, {false, true, true, true, false}},
    {3, {false, false, true, true, false}},
    {4, {false, false, false, true, false}},
    {100, {false, false, false, false, true}},
}};

void InitSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

// An administrator replaces a level's code in the machine-wide store (MachineAccess.h):
//
//   [access]
//   level1="$argon2id$v=19$m=65536,t=2,p=1$...$..."
//
// The value is any crypto_pwhash_str verifier, e.g. made with libsodium's crypto_pwhash_str or
// with the `argon2` tool in its encoded form. Unquoted, the commas of a verifier make it read as a
// list; joined, the parts give it back.
//
// Every code check runs each level's verifier, so its cost is bounded: at most 256 MiB, and at
// most the work of libsodium's "moderate" limits (3 passes over 256 MiB).
constexpr std::uint64_t kMaxMemoryKiB = 256 * 1024;
constexpr std::uint64_t kMaxWorkKiB = 3 * kMaxMemoryKiB;

std::uint64_t Number(const std::ssub_match& digits)
{
    std::uint64_t number = 0;
    std::from_chars(&*digits.first, &*digits.first + digits.length(), number);
    return number;
}

// Why a text is no verifier this program uses; nothing when it is one.
std::optional<std::string> VerifierProblem(const std::string& text)
{
    static const std::regex kVerifier(
        R"(\$argon2id?\$v=19\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,10})\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+)");
    std::smatch parts;
    if (!std::regex_match(text, parts, kVerifier))
        return "is no Argon2 password verifier";
    const std::uint64_t memory = Number(parts[1]);
    const std::uint64_t passes = Number(parts[2]);
    if (Number(parts[3]) != 1 || passes == 0 || memory < 8)
        return "is a verifier that libsodium cannot check (it needs p=1, t of 1 or more, m of 8 or more)";
    if (memory > kMaxMemoryKiB || passes * memory > kMaxWorkKiB)
        return "asks for more work than a code check may take (at most m=262144, and t times m at most 786432)";
    return std::nullopt;
}

std::size_t IndexOfLevel(int level)
{
    const auto found = std::find(AccessCodes::kLevels.begin(), AccessCodes::kLevels.end(), level);
    if (found == AccessCodes::kLevels.end())
        throw std::out_of_range("no access level " + std::to_string(level));
    return static_cast<std::size_t>(found - AccessCodes::kLevels.begin());
}

}  // namespace

AccessFlags FlagsForLevel(std::optional<int> level)
{
    for (const LevelFlags& row : kLevelFlags) {
        if (level == row.level)
            return row.flags;
    }
    return {};
}

AccessCodes AccessCodes::Load()
{
    InitSodium();
    AccessCodes codes;
    const MachineAccess machine = MachineAccess::Read();
    if (const auto& problem = machine.Problem()) {
        codes.loadProblem_ = machine.Source() + *problem + ". No access code is accepted until the file is mended.";
        return codes;  // every level shut: the store may have replaced any of them
    }
    std::string refused;
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        const std::string key = "level" + std::to_string(kLevels[i]);
        const auto value = machine.Find(key);
        if (!value) {
            codes.verifiers_[i] = kBuiltInVerifiers[i];
        } else if (const auto problem = VerifierProblem(value->text)) {
            refused += " " + value->where + ": " + key + " " + *problem + ".";
        } else {
            codes.verifiers_[i] = value->text;
        }
    }
    if (!refused.empty())
        codes.loadProblem_ = machine.Source() + " holds levels that no code can enter." + refused;
    return codes;
}

std::optional<int> AccessCodes::LevelOfTypedCode(const std::string& typed) const
{
    InitSodium();
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        if (!verifiers_[i].empty() && crypto_pwhash_str_verify(verifiers_[i].c_str(), typed.data(), typed.size()) == 0)
            return kLevels[i];
    }
    return std::nullopt;
}

std::optional<int> AccessCodes::LevelOfStoredValue(const std::string& stored) const
{
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        if (!verifiers_[i].empty() && stored == verifiers_[i])
            return kLevels[i];
    }
    return std::nullopt;
}

const std::string& AccessCodes::VerifierOf(int level) const
{
    return verifiers_[IndexOfLevel(level)];
}

}  // namespace qz5::settings
