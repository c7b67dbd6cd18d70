#pragma once

// What the backup reader must say of any bytes, for the fuzz target and the test that replays its
// corpus: a refusal with a reason, or a backup that writes back to a file that reads the same.
#include <string>
#include <string_view>

#include "config/ConfigurationBackup.h"

namespace qz5::config::testing {

inline bool VerdictIsSane(std::string_view file)
{
    const auto read = ReadBackup(file);
    if (const auto* reason = std::get_if<std::string>(&read))
        return !reason->empty();
    const Backup& backup = std::get<Backup>(read);
    const auto again = ReadBackup(WriteBackup(backup));
    return std::holds_alternative<Backup>(again) && std::get<Backup>(again) == backup;
}

// The file as it is, and sealed with a matching check sum, so that the parts behind the check
// sum are reached too.
inline bool VerdictsAreSane(std::string_view bytes)
{
    return VerdictIsSane(bytes) && VerdictIsSane(WithChecksum(std::string(bytes)));
}

}  // namespace qz5::config::testing
