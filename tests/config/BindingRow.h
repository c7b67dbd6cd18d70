#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "config/SettingBindings.h"

namespace qz5::config {

// The binding table's row of a lower-case report key; a missing row fails the test.
inline const SettingBinding& Row(std::string_view key)
{
    const SettingBinding* row = FindBinding(key);
    EXPECT_NE(row, nullptr) << key;
    return *row;
}

}  // namespace qz5::config
