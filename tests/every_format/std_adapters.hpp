// The standard container adapters and `std::valarray` through every archive format: the items
// they hide behind their interfaces load back in order, and a priority queue whose items are
// out of order is repaired so that its operations stay sound.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <list>
#include <queue>
#include <stack>
#include <string>
#include <tuple>
#include <valarray>
#include <vector>

#include "std_round_trip.hpp"

namespace lumox_test::std_adapters {

using lumox::serialization::make_nvp;

/// Adapters over their default containers and over others, filled and empty.
inline auto comparable_samples() {
    return std::make_tuple(std::queue<int>{{1, 2, 3}},
                           std::queue<std::string, std::list<std::string>>{{"a", "b c"}},
                           std::stack<int>{{4, 5, 6}},
                           std::stack<std::string, std::vector<std::string>>{{"bottom", "top"}},
                           std::queue<int>{}, std::stack<double>{});
}

/// The items of a priority queue in the order it hands them out.
template <class Queue>
auto drained(Queue queue) {
    std::vector<typename Queue::value_type> items;
    for (; !queue.empty(); queue.pop()) items.push_back(queue.top());
    return items;
}

template <class T>
std::vector<T> items_of(const std::valarray<T>& values) {
    return std::vector<T>(std::begin(values), std::end(values));
}

/// `original` loads back with the same `view` of it.
template <class Pair, class T, class View>
void expect_round_trip_as(const T& original, View view) {
    T loaded;
    round_trip<Pair>(original, loaded);
    EXPECT_EQ(view(loaded), view(original));
}

template <class Pair>
class std_adapters_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_adapters_test);

TYPED_TEST_P(std_adapters_test, queues_and_stacks_round_trip_in_order) {
    expect_each_and_all_round_trip<TypeParam>(comparable_samples());
}

TYPED_TEST_P(std_adapters_test, priority_queues_hand_out_the_same_items_after_loading) {
    const std::vector<int> items{5, 1, 9, 3, 9, 0};
    const auto drain = [](const auto& queue) { return drained(queue); };
    expect_round_trip_as<TypeParam>(std::priority_queue<int>(items.begin(), items.end()), drain);
    expect_round_trip_as<TypeParam>(
        std::priority_queue<int, std::vector<int>, std::greater<int>>(items.begin(), items.end()),
        drain);
    expect_round_trip_as<TypeParam>(
        std::priority_queue<std::string>(std::less<std::string>{}, {"pear", "apple", "fig"}),
        drain);
    expect_round_trip_as<TypeParam>(std::priority_queue<int>{}, drain);
}

// A stack over a vector is stored exactly as a priority queue over one, so it stands for an
// archive whose items are not in heap order: the queue must still hand out its largest first.
TYPED_TEST_P(std_adapters_test, a_priority_queue_loaded_out_of_heap_order_is_put_in_order) {
    const std::stack<int, std::vector<int>> ascending({1, 2, 3, 4});
    const std::string data =
        saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", ascending); });
    std::priority_queue<int> queue;
    load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("value", queue); });
    EXPECT_EQ(drained(queue), (std::vector<int>{4, 3, 2, 1}));
}

TYPED_TEST_P(std_adapters_test, valarrays_round_trip_filled_and_empty) {
    const auto items = [](const auto& values) { return items_of(values); };
    std::valarray<int> many(70000);  // several load steps of a binary block
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int>(i * 7919 % 100003);
    expect_round_trip_as<TypeParam>(many, items);
    expect_round_trip_as<TypeParam>(std::valarray<double>{0.5, -1e300, 3.0}, items);
    expect_round_trip_as<TypeParam>(std::valarray<std::complex<double>>{{1.0, -2.0}, {0.25, 0.0}},
                                    items);
    expect_round_trip_as<TypeParam>(std::valarray<int>{}, items);
}

REGISTER_TYPED_TEST_SUITE_P(std_adapters_test, queues_and_stacks_round_trip_in_order,
                            priority_queues_hand_out_the_same_items_after_loading,
                            a_priority_queue_loaded_out_of_heap_order_is_put_in_order,
                            valarrays_round_trip_filled_and_empty);

}  // namespace lumox_test::std_adapters
