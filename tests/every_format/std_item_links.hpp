// Sequences whose items point at earlier items of the same sequence, through every archive format:
// a loaded item never moves once a pointer refers to it, whether or not the stream tells its size.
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

namespace lumox_test::std_item_links {

using lumox::serialization::make_nvp;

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
class std_item_links_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_item_links_test);

// Each item points at the item loaded before it, so no item may move once it is loaded: the
// vector takes its storage once, at its final size. Many more items than one load step holds,
// on either host.
TYPED_TEST_P(std_item_links_test, items_that_point_at_earlier_items_find_them) {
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
TYPED_TEST_P(std_item_links_test, growing_never_moves_an_item_that_a_pointer_refers_to) {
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

REGISTER_TYPED_TEST_SUITE_P(std_item_links_test, items_that_point_at_earlier_items_find_them,
                            growing_never_moves_an_item_that_a_pointer_refers_to);

}  // namespace lumox_test::std_item_links
