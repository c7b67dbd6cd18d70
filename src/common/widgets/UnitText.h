#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qz5::common {

// The unit speaks 8-bit text: every byte it sends is one character on screen, and every character
// typed for it is one byte on the line (a character beyond Latin-1 goes as '?').
inline QString FromUnit(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

inline std::string ToUnit(const QString& text)
{
    return text.toLatin1().toStdString();
}

}  // namespace qz5::common
