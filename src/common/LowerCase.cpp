/*
 * Lower-cases the ASCII letters A to Z and leaves every other byte as it is.
 */
#include "common/LowerCase.h"

namespace qz5::common {

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z')
            letter = static_cast<char>(letter - 'A' + 'a');
    }
    return lower;
}

}  // namespace qz5::common
