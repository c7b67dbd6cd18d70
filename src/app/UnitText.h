#pragma once

#include <QString>
#include <string>

namespace qz5::app {

// The unit speaks 8-bit text: every byte it sends is one character on screen.
inline QString FromUnit(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace qz5::app
