#include "settings/AccessLevels.h"

#include "settings/IniReadProblem.h"
#include "settings/SettingsLocation.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <mutex>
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

// An administrator replaces a level's code in the machine-wide settings: on Linux the file
// Tavrin/QZ5Config.ini in the first folder of $XDG_CONFIG_DIRS (by default
// /etc/xdg/Tavrin/QZ5Config.ini), on Windows the registry key
// HKEY_LOCAL_MACHINE\Software\Tavrin\QZ5Config\access (a string value per level):
//
//   [access]
//   level1="$argon2id$v=19$m=65536,t=2,p=1$...$..."
//
// The value is any crypto_pwhash_str verifier, e.g. made with libsodium's crypto_pwhash_str or
// with the `argon2` tool in its encoded form. Unquoted, the commas of a verifier make the INI
// reader split it into a list; joining the parts gives it back. A level without a key, or the
// whole file when it cannot be read, keeps the built-in verifier.
std::optional<std::string> MachineWideVerifier(const QSettings& machine, int level)
{
    const QVariant value = machine.value(QStringLiteral("access/level%1").arg(level));
    const QString verifier = value.typeId() == QMetaType::QStringList
                                 ? value.toStringList().join(QLatin1Char(','))
                                 : value.toString();
    if (verifier.isEmpty())
        return std::nullopt;
    return verifier.toStdString();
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
    const std::unique_ptr<QSettings> machine = OpenMachineSettings();
    const bool readable = DescribeReadProblem(*machine).isEmpty();
    AccessCodes codes;
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        const auto replacement = readable ? MachineWideVerifier(*machine, kLevels[i]) : std::nullopt;
        codes.verifiers_[i] = replacement.value_or(kBuiltInVerifiers[i]);
    }
    return codes;
}

std::optional<int> AccessCodes::LevelOfTypedCode(const std::string& typed) const
{
    InitSodium();
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        if (crypto_pwhash_str_verify(verifiers_[i].c_str(), typed.data(), typed.size()) == 0)
            return kLevels[i];
    }
    return std::nullopt;
}

std::optional<int> AccessCodes::LevelOfStoredValue(const std::string& stored) const
{
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        if (stored == verifiers_[i])
            return kLevels[i];
    }
    return std::nullopt;
}

const std::string& AccessCodes::VerifierOf(int level) const
{
    return verifiers_[IndexOfLevel(level)];
}

}  // namespace qz5::settings
