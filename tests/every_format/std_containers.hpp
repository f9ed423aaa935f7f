// The standard containers through every archive format: loading over what a container held, and
// the count-then-items form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "std_containers_support.hpp"
#include "std_round_trip.hpp"

namespace lumox_test::std_containers {

using lumox::serialization::make_nvp;

template <class Pair>
class std_containers_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_containers_test);

TYPED_TEST_P(std_containers_test, loading_replaces_what_the_target_held) {
    // Vectors of numbers and strings load over the elements they hold: fewer, more, longer
    // and shorter ones must all end as the saved vector.
    using strings = std::vector<std::string>;
    const std::string long_text(40, 'x');
    const std::pair<strings, strings> held_and_saved[] = {
        {{"old", "older"}, {"new"}},
        {{"a"}, {long_text, "", "b"}},
        {{long_text, long_text}, {"c", long_text + "y"}},
        {{"z", "y"}, {}},
    };
    for (const auto& [held, saved] : held_and_saved) {
        strings vector = held;
        round_trip<TypeParam>(saved, vector);
        EXPECT_EQ(vector, saved);
    }
    const std::pair<std::vector<int>, std::vector<int>> held_and_saved_numbers[] = {
        {{9, 9, 9, 9}, {1, 2}}, {{1}, {3, 4, 5}}, {{7}, {}}};
    for (const auto& [held, saved] : held_and_saved_numbers) {
        std::vector<int> vector = held;
        round_trip<TypeParam>(saved, vector);
        EXPECT_EQ(vector, saved);
    }

    std::map<int, int> map{{1, 1}, {9, 9}};
    round_trip<TypeParam>(std::map<int, int>{{2, 2}}, map);
    EXPECT_EQ(map, (std::map<int, int>{{2, 2}}));

    std::unordered_map<int, int> hashed{{1, 1}, {9, 9}};
    round_trip<TypeParam>(std::unordered_map<int, int>{{2, 2}, {3, 3}}, hashed);
    EXPECT_EQ(hashed, (std::unordered_map<int, int>{{2, 2}, {3, 3}}));

    std::optional<int> optional{5};
    round_trip<TypeParam>(std::optional<int>{}, optional);
    EXPECT_FALSE(optional.has_value());
}

TYPED_TEST_P(std_containers_test, a_container_is_its_count_then_its_items) {
    // The same archive as a hand-written class that saves a count and three items; for a
    // binary archive that also shows the block of numbers to be the items' own bytes.
    const auto save = [](const auto& value) {
        return lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", value); });
    };
    const std::string by_hand = save(forge({"count", "item", "item", "item"}, 3ul, 4, 5, 6));
    const std::string as_vector = save(std::vector<int>{4, 5, 6});
    const std::string as_array = save(std::array<int, 3>{4, 5, 6});
    const std::string as_list = save(std::list<int>{4, 5, 6});
    EXPECT_EQ(as_vector, by_hand);
    EXPECT_EQ(as_array, by_hand);
    EXPECT_EQ(as_list, by_hand);
}

REGISTER_TYPED_TEST_SUITE_P(std_containers_test, loading_replaces_what_the_target_held,
                            a_container_is_its_count_then_its_items);

}  // namespace lumox_test::std_containers
