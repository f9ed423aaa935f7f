// Pointers and the standard sequences through every archive format: smart and raw pointers held in
// containers keep their sharing, and a pointer into a sequence's item finds the loaded item.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "std_containers_support.hpp"
#include "std_round_trip.hpp"

namespace lumox_test::std_item_pointers {

using lumox::serialization::make_nvp;

// Owning and non-owning pointers to nodes in one object, so that a single archive has to relate
// them all to each other.
struct pointer_collections {
    std::vector<std::shared_ptr<node>> shared;
    std::map<std::string, std::shared_ptr<node>> by_name;
    std::list<std::unique_ptr<node>> owned;
    std::deque<node*> views;  // not owning: into `owned` and `shared`

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // The views go last, so the owners are already in the archive when the raw pointers to
        // their nodes follow.
        ar & LUMOX_NVP(shared) & LUMOX_NVP(by_name) & LUMOX_NVP(owned) & LUMOX_NVP(views);
    }
};

template <class Pair>
class std_item_pointers_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_item_pointers_test);

TYPED_TEST_P(std_item_pointers_test, pointers_held_in_containers_keep_their_sharing) {
    pointer_collections original;
    const auto a = std::make_shared<node>(node{1});
    const auto b = std::make_shared<node>(node{2});
    // Node a fills two slots of one vector, while b has one slot here and one in by_name: sharing
    // is covered both within a container and across two.
    original.shared = {a, a, b, nullptr};
    original.by_name = {{"b", b}};
    original.owned.push_back(std::make_unique<node>(node{3}));
    original.owned.push_back(nullptr);
    original.views = {original.owned.front().get(), b.get(), nullptr, b.get()};

    pointer_collections loaded;
    round_trip<TypeParam>(original, loaded);

    ASSERT_EQ(loaded.shared.size(), 4u);
    ASSERT_NE(loaded.shared[0], nullptr);
    EXPECT_EQ(loaded.shared[0], loaded.shared[1]);
    EXPECT_EQ(loaded.shared[0]->value, 1);
    // The two slots of the loaded vector are the owners counted here; 1 would mean that each slot
    // had a control block of its own. In the original the count is 3, because the local a holds
    // the node too.
    EXPECT_EQ(loaded.shared[0].use_count(), 2);
    EXPECT_EQ(loaded.shared[2], loaded.by_name.at("b"));
    EXPECT_EQ(loaded.shared[2].use_count(), 2);
    EXPECT_EQ(loaded.shared[3], nullptr);
    ASSERT_EQ(loaded.owned.size(), 2u);
    ASSERT_NE(loaded.owned.front(), nullptr);
    EXPECT_EQ(loaded.owned.front()->value, 3);
    EXPECT_EQ(loaded.owned.back(), nullptr);
    // This compares addresses, not node values: the raw pointers must lead to the very nodes that
    // the loaded owners hold.
    EXPECT_EQ(loaded.views, (std::deque<node*>{loaded.owned.front().get(), loaded.shared[2].get(),
                                               nullptr, loaded.shared[2].get()}));
}

TYPED_TEST_P(std_item_pointers_test, a_pointer_into_a_sequence_item_finds_the_loaded_item) {
    // Stepping an iterator instead of indexing lets this serve the lists too; the sequence must
    // hold at least two items.
    const auto second = [](auto& items) { return &*std::next(items.begin()); };
    expect_pointer_into_item<TypeParam>(std::vector<node>{{1}, {2}, {3}}, second);
    // Larger than one load step: the vector moves while it grows, and its items with it.
    std::vector<node> many(40000);
    for (std::size_t i = 0; i < many.size(); ++i) many[i].value = static_cast<int>(i);
    // The first item is there from the start of the load, so each time the storage moves, this
    // item moves with it.
    expect_pointer_into_item<TypeParam>(many, [](auto& items) { return &items.front(); });
    expect_pointer_into_item<TypeParam>(std::list<node>{{1}, {2}, {3}}, second);
    expect_pointer_into_item<TypeParam>(std::deque<node>{{1}, {2}, {3}}, second);
    expect_pointer_into_item<TypeParam>(std::forward_list<node>{{1}, {2}, {3}}, second);
    expect_pointer_into_item<TypeParam>(std::array<node, 3>{node{1}, node{2}, node{3}}, second);
}

REGISTER_TYPED_TEST_SUITE_P(std_item_pointers_test, pointers_held_in_containers_keep_their_sharing,
                            a_pointer_into_a_sequence_item_finds_the_loaded_item);

}  // namespace lumox_test::std_item_pointers
