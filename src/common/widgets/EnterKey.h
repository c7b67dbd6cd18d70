#pragma once

#include <Qt>

namespace qz5::common {

// Return on the main keyboard and Enter on the keypad both confirm.
inline bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace qz5::common
