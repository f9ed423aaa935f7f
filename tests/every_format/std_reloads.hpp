// Loading into containers that already hold elements, through every archive format: whatever
// they held, fewer, as many or more elements, the result is that of a load into an empty one, the
// same values, the same pointers into the items and the same failures.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "chunked_buffer.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/load_overwrites.hpp"
#include "std_round_trip.hpp"

namespace lumox_test::std_reloads {

using lumox::serialization::make_nvp;

/// An item whose load writes every member, with storage of its own at two levels.
struct entry {
    int id = 0;
    std::string name;
    std::vector<int> samples;
    std::vector<std::string> tags;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id) & LUMOX_NVP(name) & LUMOX_NVP(samples) & LUMOX_NVP(tags);
    }
    friend bool operator==(const entry& a, const entry& b) {
        return a.id == b.id && a.name == b.name && a.samples == b.samples && a.tags == b.tags;
    }
};

/// Holds its children by value, so a reload loads over vectors of items inside items.
struct branch {
    int id = 0;
    std::vector<branch> children;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(id) & LUMOX_NVP(children);
    }
    friend bool operator==(const branch& a, const branch& b) {
        return a.id == b.id && a.children == b.children;
    }
};

/// Keeps a member that its load skips: loading over a held one would keep that member.
struct cached {
    int value = 0;
    int cache = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
    friend bool operator==(const cached& a, const cached& b) {
        return a.value == b.value && a.cache == b.cache;
    }
};

/// Tracked items and, saved after them, a pointer to one of them.
struct items_and_pointer {
    std::vector<entry> items;
    entry* chosen = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(items) & LUMOX_NVP(chosen);
    }
};

}  // namespace lumox_test::std_reloads

LUMOX_LOAD_OVERWRITES(lumox_test::std_reloads::entry)
LUMOX_LOAD_OVERWRITES(lumox_test::std_reloads::branch)

namespace lumox_test::std_reloads {

inline entry make_entry(int id, std::size_t size) {
    entry made{id, std::string(size * 5, static_cast<char>('a' + id % 26)), {}, {}};
    for (std::size_t i = 0; i < size; ++i) {
        made.samples.push_back(id * 100 + static_cast<int>(i));
        made.tags.push_back(std::string(i + 1, 't'));
    }
    return made;
}

/// `count` entries whose sizes differ from those of another `seed`.
inline std::vector<entry> entries(std::size_t count, int seed) {
    std::vector<entry> made;
    for (std::size_t i = 0; i < count; ++i) {
        made.push_back(make_entry(seed + static_cast<int>(i), (i * 7 + seed) % 6));
    }
    return made;
}

inline branch make_branch(int id, int depth, int width) {
    branch made{id, {}};
    if (depth > 0) {
        for (int i = 0; i < width + id % 3; ++i) {
            made.children.push_back(make_branch(id * 4 + i, depth - 1, width));
        }
    }
    return made;
}

/// `count` keys with strings of different lengths, so that some live on the heap.
inline std::map<int, std::string> numbered_map(std::size_t count, int seed) {
    std::map<int, std::string> made;
    for (std::size_t i = 0; i < count; ++i) {
        const int key = static_cast<int>(i) * 3 + seed;
        made.emplace(key, std::string(static_cast<std::size_t>(key % 37), 'm'));
    }
    return made;
}

/// What a load into `target` gives: the error it throws, or nothing.
struct outcome {
    std::optional<lumox::archive::archive_exception::exception_code> code;
    std::string message;
};

/// Loads `data` into `target` from a stream that tells its size, or, with `announced` false,
/// from one that cannot, so the vector grows by runs.
template <class Pair, class T>
outcome load_into(const std::string& data, T& target, bool announced) {
    std::istringstream sized(data);
    chunked_buffer unsized_buffer(data, 100);
    std::istream unsized(&unsized_buffer);
    try {
        typename Pair::iarchive ia(announced ? static_cast<std::istream&>(sized) : unsized);
        ia >> make_nvp("value", target);
    } catch (const lumox::archive::archive_exception& e) {
        return {e.code, e.what()};
    }
    return {};
}

/// Loads `original`, which leaves every member that its load skips as a new value has it, into
/// a new value and into each of `held`, from both kinds of stream: the fresh load gives back
/// `original`, and each reload what the fresh load gives.
template <class Pair, class T>
void expect_reloads_as_fresh(const T& original, const std::vector<T>& held) {
    SCOPED_TRACE(typeid(T).name());
    const std::string data = saved<Pair>([&](auto& oa) { oa << make_nvp("value", original); });
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "stream tells its size" : "stream cannot tell its size");
        T fresh{};
        ASSERT_FALSE(load_into<Pair>(data, fresh, announced).code);
        EXPECT_EQ(fresh, original);
        for (const T& before : held) {
            T reloaded = before;
            ASSERT_FALSE(load_into<Pair>(data, reloaded, announced).code);
            EXPECT_EQ(reloaded, fresh);
        }
    }
}

template <class Pair>
class std_reloads_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_reloads_test);

TYPED_TEST_P(std_reloads_test, a_reload_gives_what_a_fresh_load_gives) {
    const std::vector<entry> stored = entries(40, 3);
    expect_reloads_as_fresh<TypeParam>(
        stored, {{}, entries(1, 9), entries(40, 11), entries(95, 5), std::vector<entry>(40)});
    // Many more items than one run of a stream that cannot tell its size.
    expect_reloads_as_fresh<TypeParam>(entries(3000, 1), {entries(1000, 2), entries(4000, 7)});

    const branch tree = make_branch(1, 4, 2);
    expect_reloads_as_fresh<TypeParam>(
        tree, {make_branch(2, 3, 3), make_branch(1, 5, 1), make_branch(7, 1, 0)});

    expect_reloads_as_fresh<TypeParam>(
        std::vector<std::vector<std::string>>{{"a", std::string(40, 'b')}, {}, {"c"}},
        {{}, {{"x"}}, {{"long enough to live on the heap", "y"}, {"z"}, {}, {"w", "v"}}});
    expect_reloads_as_fresh<TypeParam>(std::vector<int>{4, -5, 6},
                                       {{}, {1}, {1, 2, 3, 4, 5, 6, 7}});
    expect_reloads_as_fresh<TypeParam>(std::vector<std::string>{"", "one", std::string(50, 'q')},
                                       {{std::string(60, 'r')}, {"a", "b", "c", "d"}});
}

// Numbers and strings are loaded over the nodes the container held; the items and their
// order are those of a fresh load.
TYPED_TEST_P(std_reloads_test, sorted_and_hashed_containers_reload_as_fresh) {
    expect_reloads_as_fresh<TypeParam>(
        numbered_map(300, 1), {{}, numbered_map(5, 2), numbered_map(300, 3), numbered_map(700, 4)});
    expect_reloads_as_fresh<TypeParam>(
        std::multimap<int, int>{{1, 2}, {1, 1}, {0, 5}, {1, 0}},
        {{{1, 9}, {1, 8}}, {{3, 3}, {2, 2}, {1, 1}, {0, 0}, {9, 9}}});
    expect_reloads_as_fresh<TypeParam>(std::set<std::string>{"b", "a", std::string(40, 'c')},
                                       {{"z"}, {"1", "2", "3", "4", "5"}});
    expect_reloads_as_fresh<TypeParam>(std::unordered_map<long long, double>{{5, 0.5}, {-7, 2.0}},
                                       {{{1, 1.0}}, {{5, 9.0}, {6, 6.0}, {8, 8.0}}});
}

// The load of `cached` skips a member, so the vector makes its items anew: nothing of what it
// held survives.
TYPED_TEST_P(std_reloads_test, items_whose_load_skips_a_member_are_made_anew) {
    expect_reloads_as_fresh<TypeParam>(std::vector<cached>{{1, 0}, {2, 0}},
                                       {{{9, 5}}, {{9, 5}, {8, 6}, {7, 7}}});
}

// The archive records the address of each loaded item; a pointer loaded after the vector finds
// the item where the reload left it, whatever the vector held before.
TYPED_TEST_P(std_reloads_test, a_pointer_into_reloaded_items_finds_them) {
    items_and_pointer original{entries(30, 4)};
    original.chosen = &original.items[17];
    const std::string data = saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", original); });
    for (const std::size_t held : {0, 5, 30, 80}) {
        SCOPED_TRACE(held);
        items_and_pointer reloaded{entries(held, 8)};
        ASSERT_FALSE(load_into<TypeParam>(data, reloaded, true).code);
        EXPECT_EQ(reloaded.items, original.items);
        EXPECT_EQ(reloaded.chosen, &reloaded.items[17]);
    }
}

/// Cuts the archive of `stored` short in several places: each cut fails a load into each of
/// `held` as it fails a load into a new value, with the same code and message.
template <class Pair, class T>
void expect_damage_fails_reloads_as_fresh(const T& stored, const std::vector<T>& held) {
    SCOPED_TRACE(typeid(T).name());
    const std::string data = saved<Pair>([&](auto& oa) { oa << make_nvp("value", stored); });
    for (const std::size_t kept : {data.size() / 3, data.size() / 2, data.size() * 9 / 10}) {
        SCOPED_TRACE(kept);
        const std::string damaged = data.substr(0, kept);
        for (const bool announced : {true, false}) {
            T fresh{};
            const outcome expected = load_into<Pair>(damaged, fresh, announced);
            ASSERT_TRUE(expected.code);
            for (T reloaded : held) {
                const outcome got = load_into<Pair>(damaged, reloaded, announced);
                EXPECT_EQ(got.code, expected.code);
                EXPECT_EQ(got.message, expected.message);
            }
        }
    }
}

TYPED_TEST_P(std_reloads_test, a_damaged_archive_fails_a_reload_as_a_fresh_load) {
    expect_damage_fails_reloads_as_fresh<TypeParam>(
        entries(60, 2), {entries(10, 1), entries(60, 6), entries(90, 3)});
    expect_damage_fails_reloads_as_fresh<TypeParam>(numbered_map(200, 1),
                                                    {numbered_map(20, 2), numbered_map(400, 3)});
}

REGISTER_TYPED_TEST_SUITE_P(std_reloads_test, a_reload_gives_what_a_fresh_load_gives,
                            sorted_and_hashed_containers_reload_as_fresh,
                            items_whose_load_skips_a_member_are_made_anew,
                            a_pointer_into_reloaded_items_finds_them,
                            a_damaged_archive_fails_a_reload_as_a_fresh_load);

}  // namespace lumox_test::std_reloads
