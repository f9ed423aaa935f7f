// Every arithmetic type that an archive reads and writes as a primitive value, for typed tests.
#pragma once

#include <gtest/gtest.h>

namespace lumox_test {

using arithmetic_types =
    ::testing::Types<bool, char, signed char, unsigned char, wchar_t, short, unsigned short, int,
                     unsigned int, long, unsigned long, long long, unsigned long long, float,
                     double, long double>;

}  // namespace lumox_test
