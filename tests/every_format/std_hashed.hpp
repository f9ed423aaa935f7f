// The hashed standard containers through every archive format, filled and empty, each on its own
// and all in one archive, small and past their first growth.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "std_round_trip.hpp"

namespace lumox_test::std_hashed {

/// One value of every hashed container, with repeated keys where the container allows them.
inline auto filled_samples() {
    return std::make_tuple(std::unordered_map<std::string, double>{{"pi", 3.25}, {"e", 2.5}},
                           std::unordered_multimap<int, int>{{1, 10}, {1, 11}, {2, 20}},
                           std::unordered_set<int>{4, 8, 15},
                           std::unordered_multiset<std::string>{"q", "q", "r"});
}

/// The same kinds of container with nothing in them.
inline auto empty_samples() {
    return std::make_tuple(std::unordered_map<int, int>{}, std::unordered_set<int>{});
}

/// Containers far past their first growth, with keys repeated in the multimap: a load gives them
/// their buckets in one step once the first item is in, which must lose no item and keep every
/// repeated key.
inline auto many_item_samples() {
    std::unordered_multimap<int, int> repeated;
    std::unordered_set<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        repeated.emplace(i % 1000, i);
        names.insert("name " + std::to_string(i));
    }
    return std::make_tuple(repeated, names);
}

template <class Pair>
class std_hashed_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_hashed_test);

TYPED_TEST_P(std_hashed_test, every_hashed_container_round_trips_filled_and_empty) {
    expect_each_and_all_round_trip<TypeParam>(filled_samples());
    expect_each_and_all_round_trip<TypeParam>(empty_samples());
    expect_each_and_all_round_trip<TypeParam>(many_item_samples());
}

REGISTER_TYPED_TEST_SUITE_P(std_hashed_test, every_hashed_container_round_trips_filled_and_empty);

}  // namespace lumox_test::std_hashed
