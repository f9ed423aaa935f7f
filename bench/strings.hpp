// The strings workload: a long vector of strings of mixed lengths, half of them short enough
// for the small-string buffer, so that a load shows both what a string costs and what its
// characters cost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "random_values.hpp"

namespace lumox_bench {

/// `count` strings of 0 to 31 lower-case letters, the same on every run.
inline std::vector<std::string> make_strings(std::size_t count) {
    random_values random(0x5eed'0004);
    std::vector<std::string> strings(count);
    for (std::string& s : strings) {
        s.resize(random.below(32));
        for (char& c : s) c = static_cast<char>('a' + random.below(26));
    }
    return strings;
}

}  // namespace lumox_bench
