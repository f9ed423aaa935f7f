// The standard sequences and bit sets through every archive format, filled and empty, each on its
// own and all in one archive.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <tuple>

#include "std_round_trip.hpp"

namespace lumox_test::std_sequences {

/// One value of every sequence type, each with content that a careless format would lose.
inline auto filled_samples() {
    std::vector<int> many(70000);  // several load steps of a binary block
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int>(i * 7919 % 100003);
    return std::make_tuple(std::vector<int>{1, -2, 3}, std::vector<double>{0.1, -1e300, 3.5}, many,
                           std::vector<std::string>{"a b", "", "<&>\n"},
                           std::vector<bool>{true, false, true}, std::list<std::string>{"x", "y z"},
                           std::forward_list<int>{3, 1, 2},
                           std::deque<long long>{std::numeric_limits<long long>::min(), 0, 42},
                           std::array<int, 3>{7, 8, 9}, std::array<std::string, 2>{"one", "two"},
                           std::bitset<10>{0x2a5}, std::bitset<70>{}.set(69).set(3));
}

/// The same types with nothing in them.
inline auto empty_samples() {
    return std::make_tuple(std::vector<int>{}, std::vector<std::string>{}, std::vector<bool>{},
                           std::list<int>{}, std::forward_list<int>{}, std::deque<int>{},
                           std::array<int, 0>{}, std::bitset<0>{});
}

template <class Pair>
class std_sequences_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_sequences_test);

TYPED_TEST_P(std_sequences_test, every_sequence_round_trips_filled_and_empty) {
    expect_each_and_all_round_trip<TypeParam>(filled_samples());
    expect_each_and_all_round_trip<TypeParam>(empty_samples());
}

REGISTER_TYPED_TEST_SUITE_P(std_sequences_test, every_sequence_round_trips_filled_and_empty);

}  // namespace lumox_test::std_sequences
