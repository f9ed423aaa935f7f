// The committed fixture files under tests/fixtures/, read whole, for the tests that compare what
// this host writes and reads with an archive written on another.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumox_test {

/// The bytes of tests/fixtures/`name`; a missing file fails the test and reads as empty.
inline std::string fixture_file(const char* name) {
    std::string path = __FILE__;
    path.erase(path.find_last_of('/') + 1);
    std::ifstream file(path + "fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace lumox_test
