// The sorted standard containers through every archive format, filled and empty, each on its own
// and all in one archive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "std_round_trip.hpp"

namespace lumox_test::std_sorted {

/// One value of every sorted container, with repeated keys where the container allows them.
inline auto filled_samples() {
    return std::make_tuple(
        std::map<std::string, int>{{"b", 2}, {"a", 1}},
        std::multimap<int, std::string>{{1, "first"}, {1, "second"}, {0, "zero"}},
        std::set<int>{5, -5, 0}, std::multiset<std::string>{"k", "k", "j"});
}

/// The same kinds of container with nothing in them.
inline auto empty_samples() {
    return std::make_tuple(std::map<int, int>{}, std::multimap<int, int>{}, std::set<int>{},
                           std::multiset<int>{});
}

template <class Pair>
class std_sorted_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_sorted_test);

TYPED_TEST_P(std_sorted_test, every_sorted_container_round_trips_filled_and_empty) {
    expect_each_and_all_round_trip<TypeParam>(filled_samples());
    expect_each_and_all_round_trip<TypeParam>(empty_samples());
}

REGISTER_TYPED_TEST_SUITE_P(std_sorted_test, every_sorted_container_round_trips_filled_and_empty);

}  // namespace lumox_test::std_sorted
