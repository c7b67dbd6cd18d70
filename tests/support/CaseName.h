#pragma once

// Tables of test cases name their tests after the `name` of each case (letters, digits and
// underscores): readable, and the same on every run, in gtest and in ctest alike. Each case type
// also gets a PrintTo that prints its name, or gtest would list it by its bytes, which differ on
// every run:  void PrintTo(const LoadCase& testCase, std::ostream* out) { *out << testCase.name; }

#include <gtest/gtest.h>

#include <string>

namespace qz5::testsupport {

// The name generator of INSTANTIATE_TEST_SUITE_P for a table whose cases have a `name`.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

}  // namespace qz5::testsupport
