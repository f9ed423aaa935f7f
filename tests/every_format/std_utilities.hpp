// The standard utility types (pair, tuple, optional, variant, complex, durations) and containers
// nested in one another, through every archive format, each on its own and all in one archive.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>

#include "std_round_trip.hpp"

namespace lumox_test::std_utilities {

/// One value of every utility type, and containers nested in containers and utility types.
inline auto filled_samples() {
    using namespace std::chrono_literals;
    return std::make_tuple(
        std::pair<int, std::string>{-1, "minus one"},
        std::tuple<int, std::string, double>{2, "two", 2.0}, std::tuple<>{},
        std::optional<std::string>{"present"}, std::optional<int>{},
        std::variant<int, std::string, std::monostate>{std::string("chosen")},
        std::variant<int, std::monostate>{std::monostate{}}, std::complex<double>{1.5, -0.25},
        1500ms, std::chrono::duration<double>{0.125},
        std::vector<std::map<std::string, std::vector<int>>>{{{"a", {1, 2}}, {"b", {}}}, {}},
        std::map<int, std::optional<std::pair<int, std::list<int>>>>{{1, std::nullopt},
                                                                     {2, {{3, {4, 5}}}}});
}

template <class Pair>
class std_utilities_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_utilities_test);

TYPED_TEST_P(std_utilities_test, every_utility_type_and_nested_container_round_trips) {
    expect_each_and_all_round_trip<TypeParam>(filled_samples());
    expect_each_and_all_round_trip<TypeParam>(std::make_tuple(std::optional<int>{}));
}

REGISTER_TYPED_TEST_SUITE_P(std_utilities_test,
                            every_utility_type_and_nested_container_round_trips);

}  // namespace lumox_test::std_utilities
