// Pointers into the items of maps and of the utility types, through every archive format: each
// finds the loaded item.
#pragma once

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "std_containers_support.hpp"

namespace lumox_test::std_keyed_item_pointers {

template <class Pair>
class std_keyed_item_pointers_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_keyed_item_pointers_test);

TYPED_TEST_P(std_keyed_item_pointers_test,
             a_pointer_into_a_keyed_or_held_item_finds_the_loaded_item) {
    const auto value_of_2 = [](auto& items) { return &items.find(2)->second; };
    expect_pointer_into_item<TypeParam>(std::map<int, node>{{1, {10}}, {2, {20}}}, value_of_2);
    expect_pointer_into_item<TypeParam>(std::multimap<int, node>{{2, {20}}, {1, {10}}}, value_of_2);
    expect_pointer_into_item<TypeParam>(
        std::unordered_map<int, node>{{1, {10}}, {2, {20}}, {3, {30}}}, value_of_2);
    expect_pointer_into_item<TypeParam>(std::optional<node>{node{4}},
                                        [](auto& item) { return &*item; });
    expect_pointer_into_item<TypeParam>(std::variant<int, node>{node{5}},
                                        [](auto& item) { return &std::get<node>(item); });
    expect_pointer_into_item<TypeParam>(std::pair<int, node>{1, {6}},
                                        [](auto& item) { return &item.second; });
    expect_pointer_into_item<TypeParam>(std::tuple<int, node>{1, {7}},
                                        [](auto& item) { return &std::get<1>(item); });
}

REGISTER_TYPED_TEST_SUITE_P(std_keyed_item_pointers_test,
                            a_pointer_into_a_keyed_or_held_item_finds_the_loaded_item);

}  // namespace lumox_test::std_keyed_item_pointers
