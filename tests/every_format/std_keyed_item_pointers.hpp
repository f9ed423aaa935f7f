// Pointers into the items of maps and of the utility types, through every archive format: each
// finds the loaded item; and maps whose items own their objects and can only be moved.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// Each key with the value of the node that it owns (-1 for none), in key order.
template <class Map>
std::multimap<int, int> owned_values(const Map& items) {
    std::multimap<int, int> values;
    for (const auto& [key, owned] : items) values.emplace(key, owned ? owned->value : -1);
    return values;
}

/// A map of move-only items, which cannot be copied even when empty, loads back.
template <class Pair, class Map>
void expect_owning_map_round_trip() {
    SCOPED_TRACE(typeid(Map).name());
    Map original;
    original.emplace(1, std::make_unique<node>(node{10}));
    original.emplace(2, std::make_unique<node>(node{20}));
    original.emplace(3, nullptr);
    Map loaded;
    loaded.emplace(4, std::make_unique<node>(node{40}));  // replaced by the load
    round_trip<Pair>(original, loaded);
    EXPECT_EQ(owned_values(loaded), owned_values(original));
}

TYPED_TEST_P(std_keyed_item_pointers_test, maps_of_move_only_items_load) {
    using owned = std::unique_ptr<node>;
    expect_owning_map_round_trip<TypeParam, std::map<int, owned>>();
    expect_owning_map_round_trip<TypeParam, std::map<int, owned, std::greater<int>>>();
    expect_owning_map_round_trip<TypeParam, std::multimap<int, owned>>();
    expect_owning_map_round_trip<TypeParam, std::unordered_map<int, owned>>();
    expect_owning_map_round_trip<TypeParam, std::unordered_multimap<int, owned>>();
}

REGISTER_TYPED_TEST_SUITE_P(std_keyed_item_pointers_test,
                            a_pointer_into_a_keyed_or_held_item_finds_the_loaded_item,
                            maps_of_move_only_items_load);

}  // namespace lumox_test::std_keyed_item_pointers
