#pragma once

#include <string>
#include <string_view>

namespace qz5::common {

// The unit's keys and choice words are plain ASCII; no other 8-bit letter lower-cases into one.
std::string LowerCase(std::string_view text);

}  // namespace qz5::common
