// Pointers and the standard sequences through every archive format: smart and raw pointers held in
// containers keep their sharing, and a pointer into a sequence's item finds the loaded item.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <istream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "chunked_buffer.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "std_containers_support.hpp"
#include "std_round_trip.hpp"

namespace lumox_test::std_item_pointers {

using lumox::serialization::make_nvp;

struct pointer_collections {
    std::vector<std::shared_ptr<node>> shared;
    std::map<std::string, std::shared_ptr<node>> by_name;
    std::list<std::unique_ptr<node>> owned;
    std::deque<node*> views;  // not owning: into `owned` and `shared`

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(shared) & LUMOX_NVP(by_name) & LUMOX_NVP(owned) & LUMOX_NVP(views);
    }
};

/// An item that points at the item before it in its sequence.
struct link {
    int value = 0;
    link* prev = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value) & LUMOX_NVP(prev);
    }
};

/// `count` links, each pointing at the one before.
template <class Sequence>
Sequence chain_of(std::size_t count) {
    Sequence chain(count);
    link* before = nullptr;
    int value = 0;
    for (link& item : chain) {
        item = link{value++, before};
        before = &item;
    }
    return chain;
}

template <class Sequence>
void expect_chain(const Sequence& chain, std::size_t count) {
    ASSERT_EQ(static_cast<std::size_t>(std::distance(chain.begin(), chain.end())), count);
    const link* before = nullptr;
    int value = 0;
    for (const link& item : chain) {
        ASSERT_EQ(item.value, value++);
        ASSERT_EQ(item.prev, before);
        before = &item;
    }
}

template <class Pair>
class std_item_pointers_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_item_pointers_test);

TYPED_TEST_P(std_item_pointers_test, pointers_held_in_containers_keep_their_sharing) {
    pointer_collections original;
    const auto a = std::make_shared<node>(node{1});
    const auto b = std::make_shared<node>(node{2});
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
    EXPECT_EQ(loaded.shared[0].use_count(), 2);
    EXPECT_EQ(loaded.shared[2], loaded.by_name.at("b"));
    EXPECT_EQ(loaded.shared[2].use_count(), 2);
    EXPECT_EQ(loaded.shared[3], nullptr);
    ASSERT_EQ(loaded.owned.size(), 2u);
    ASSERT_NE(loaded.owned.front(), nullptr);
    EXPECT_EQ(loaded.owned.front()->value, 3);
    EXPECT_EQ(loaded.owned.back(), nullptr);
    EXPECT_EQ(loaded.views, (std::deque<node*>{loaded.owned.front().get(), loaded.shared[2].get(),
                                               nullptr, loaded.shared[2].get()}));
}

TYPED_TEST_P(std_item_pointers_test, a_pointer_into_a_sequence_item_finds_the_loaded_item) {
    const auto second = [](auto& items) { return &*std::next(items.begin()); };
    expect_pointer_into_item<TypeParam>(std::vector<node>{{1}, {2}, {3}}, second);
    // Larger than one load step: the vector moves while it grows, and its items with it.
    std::vector<node> many(40000);
    for (std::size_t i = 0; i < many.size(); ++i) many[i].value = static_cast<int>(i);
    expect_pointer_into_item<TypeParam>(many, [](auto& items) { return &items.front(); });
    expect_pointer_into_item<TypeParam>(std::list<node>{{1}, {2}, {3}}, second);
    expect_pointer_into_item<TypeParam>(std::deque<node>{{1}, {2}, {3}}, second);
    expect_pointer_into_item<TypeParam>(std::forward_list<node>{{1}, {2}, {3}}, second);
    expect_pointer_into_item<TypeParam>(std::array<node, 3>{node{1}, node{2}, node{3}}, second);
}

// Each item points at the item loaded before it, so no item may move once it is loaded: the
// vector takes its storage once, at its final size. Many more items than one load step holds,
// on either host.
TYPED_TEST_P(std_item_pointers_test, items_that_point_at_earlier_items_find_them) {
    constexpr std::size_t count = 20000;
    const auto check = [](const auto& original) {
        SCOPED_TRACE(typeid(original).name());
        std::decay_t<decltype(original)> loaded;
        round_trip<TypeParam>(original, loaded);
        expect_chain(loaded, count);
    };
    check(chain_of<std::vector<link>>(count));
    check(chain_of<std::deque<link>>(count));
    check(chain_of<std::list<link>>(count));
}

// A stream that cannot tell how much it holds backs no count, so the vector grows as its items
// arrive. Growing would move items that loaded pointers refer to: that is refused, never left
// dangling. Items that nothing refers to yet still move, and pointers loaded after them find them.
TYPED_TEST_P(std_item_pointers_test, growing_never_moves_an_item_that_a_pointer_refers_to) {
    constexpr std::size_t count = 20000;
    const auto load_unannounced = [](const auto& original, auto& loaded) {
        const std::string data =
            saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", original); });
        chunked_buffer buffer(data, 100);
        std::istream stream(&buffer);
        typename TypeParam::iarchive ia(stream);
        ia >> make_nvp("value", loaded);
    };
    try {
        std::vector<link> chain;
        load_unannounced(chain_of<std::vector<link>>(count), chain);
        ADD_FAILURE() << "the vector moved items that loaded pointers refer to";
    } catch (const lumox::archive::archive_exception& e) {
        EXPECT_EQ(e.code, lumox::archive::archive_exception::pointer_conflict);
    }
    std::deque<link> stable;
    load_unannounced(chain_of<std::deque<link>>(count), stable);
    expect_chain(stable, count);

    element_and_pointer<std::vector<node>> original{std::vector<node>(count)};
    original.chosen = &original.items.back();
    element_and_pointer<std::vector<node>> loaded;
    load_unannounced(original, loaded);
    ASSERT_EQ(loaded.items.size(), count);
    EXPECT_EQ(loaded.chosen, &loaded.items.back());
}

REGISTER_TYPED_TEST_SUITE_P(std_item_pointers_test, pointers_held_in_containers_keep_their_sharing,
                            a_pointer_into_a_sequence_item_finds_the_loaded_item,
                            items_that_point_at_earlier_items_find_them,
                            growing_never_moves_an_item_that_a_pointer_refers_to);

}  // namespace lumox_test::std_item_pointers
