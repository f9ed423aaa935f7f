// The standard library types through every archive format: round trips of each supported type,
// empty and nested containers, pointers held in containers and pointing into them, and damaged
// counts, indexes and marks that must fail cleanly with bounded memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "archive_pairs.hpp"
#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std.hpp"

namespace {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

template <class Pair, class T>
void round_trip(const T& original, T& loaded) {
    const std::string data =
        lumox_test::saved<Pair>([&](auto& oa) { oa << make_nvp("value", original); });
    lumox_test::load_from<Pair>(data, [&](auto& ia) { ia >> make_nvp("value", loaded); });
}

template <class Pair, class T>
void expect_round_trip(const T& original) {
    SCOPED_TRACE(typeid(T).name());
    T loaded{};
    round_trip<Pair>(original, loaded);
    EXPECT_EQ(loaded, original);
}

template <class Pair, class... T>
void expect_each_and_all_round_trip(const std::tuple<T...>& samples) {
    std::apply([](const auto&... sample) { (expect_round_trip<Pair>(sample), ...); }, samples);
    // All in one archive too, so that their class numbers and descriptions meet.
    expect_round_trip<Pair>(samples);
}

/// One value of every supported type, each with content that a careless format would lose.
auto filled_samples() {
    using namespace std::chrono_literals;
    std::vector<int> many(70000);  // several load steps of a binary block
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int>(i * 7919 % 100003);
    return std::make_tuple(
        std::vector<int>{1, -2, 3}, std::vector<double>{0.1, -1e300, 3.5}, many,
        std::vector<std::string>{"a b", "", "<&>\n"}, std::vector<bool>{true, false, true},
        std::list<std::string>{"x", "y z"}, std::forward_list<int>{3, 1, 2},
        std::deque<long long>{std::numeric_limits<long long>::min(), 0, 42},
        std::array<int, 3>{7, 8, 9}, std::array<std::string, 2>{"one", "two"},
        std::map<std::string, int>{{"b", 2}, {"a", 1}},
        std::multimap<int, std::string>{{1, "first"}, {1, "second"}, {0, "zero"}},
        std::set<int>{5, -5, 0}, std::multiset<std::string>{"k", "k", "j"},
        std::unordered_map<std::string, double>{{"pi", 3.25}, {"e", 2.5}},
        std::unordered_multimap<int, int>{{1, 10}, {1, 11}, {2, 20}},
        std::unordered_set<int>{4, 8, 15}, std::unordered_multiset<std::string>{"q", "q", "r"},
        std::pair<int, std::string>{-1, "minus one"},
        std::tuple<int, std::string, double>{2, "two", 2.0}, std::tuple<>{},
        std::optional<std::string>{"present"}, std::optional<int>{},
        std::variant<int, std::string, std::monostate>{std::string("chosen")},
        std::variant<int, std::monostate>{std::monostate{}}, std::bitset<10>{0x2a5},
        std::bitset<70>{}.set(69).set(3), std::complex<double>{1.5, -0.25}, 1500ms,
        std::chrono::duration<double>{0.125},
        std::vector<std::map<std::string, std::vector<int>>>{{{"a", {1, 2}}, {"b", {}}}, {}},
        std::map<int, std::optional<std::pair<int, std::list<int>>>>{{1, std::nullopt},
                                                                     {2, {{3, {4, 5}}}}});
}

/// The same types with nothing in them.
auto empty_samples() {
    return std::make_tuple(std::vector<int>{}, std::vector<std::string>{}, std::vector<bool>{},
                           std::list<int>{}, std::forward_list<int>{}, std::deque<int>{},
                           std::array<int, 0>{}, std::map<int, int>{}, std::multimap<int, int>{},
                           std::set<int>{}, std::multiset<int>{}, std::unordered_map<int, int>{},
                           std::unordered_set<int>{}, std::bitset<0>{}, std::optional<int>{});
}

/// Tracked because the program also serializes it through pointers.
struct node {
    int value = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(value);
    }
    friend bool operator==(const node& a, const node& b) { return a.value == b.value; }
};

/// A container and a pointer into one of its items, saved after it.
template <class Container>
struct element_and_pointer {
    Container items;
    node* chosen = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & LUMOX_NVP(items) & LUMOX_NVP(chosen);
    }
};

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

/// Hand-made fields under given names, saved where a standard type is then loaded, so a test
/// can write what a damaged or hostile archive would hold. Like the standard types it carries
/// default class information, so it takes their place in the archive exactly.
template <class... Fields>
struct forged {
    std::array<const char*, sizeof...(Fields)> names;
    std::tuple<Fields...> fields;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        serialize_fields(ar, std::index_sequence_for<Fields...>{});
    }
    template <class Archive, std::size_t... Index>
    void serialize_fields(Archive& ar, std::index_sequence<Index...>) {
        ((ar & make_nvp(names[Index], std::get<Index>(fields))), ...);
    }
};

template <class... Fields>
forged<Fields...> forge(std::array<const char*, sizeof...(Fields)> names, Fields... fields) {
    return {names, {fields...}};
}

/// Loads as a `Target` the archive that holds `forgery`.
template <class Pair, class Target, class Forgery>
void load_forged(const Forgery& forgery, Target& target) {
    const std::string data =
        lumox_test::saved<Pair>([&](auto& oa) { oa << make_nvp("value", forgery); });
    lumox_test::load_from<Pair>(data, [&](auto& ia) { ia >> make_nvp("value", target); });
}

/// Remembers the largest single allocation, to show that a claimed count is not allocated.
struct allocation_record {
    static inline std::size_t largest = 0;
};

template <class T>
struct recording_allocator {
    using value_type = T;
    recording_allocator() = default;
    template <class U>
    recording_allocator(const recording_allocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        allocation_record::largest = std::max(allocation_record::largest, n * sizeof(T));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }

    friend bool operator==(recording_allocator, recording_allocator) noexcept { return true; }
    friend bool operator!=(recording_allocator, recording_allocator) noexcept { return false; }
};

template <class T>
using recorded_vector = std::vector<T, recording_allocator<T>>;

/// A damaged archive fails with `stream_error`; the XML reader may instead find the markup
/// broken first, which it reports as an `xml_archive_exception`.
template <class Load>
void expect_damaged(Load load) {
    try {
        load();
        ADD_FAILURE() << "a damaged archive loaded";
    } catch (const lumox::archive::xml_archive_exception&) {
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::stream_error) << e.what();
    }
}

/// Its copy throws, which leaves a variant that was copying it without a value.
struct throws_on_copy {
    throws_on_copy() = default;
    throws_on_copy(const throws_on_copy&) { throw 1; }

    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
};

template <class Pair>
class std_containers_test : public ::testing::Test {};
TYPED_TEST_SUITE(std_containers_test, lumox_test::archive_pairs, lumox_test::archive_pair_names);

TYPED_TEST(std_containers_test, every_type_round_trips_filled_and_empty) {
    expect_each_and_all_round_trip<TypeParam>(filled_samples());
    expect_each_and_all_round_trip<TypeParam>(empty_samples());
}

TYPED_TEST(std_containers_test, loading_replaces_what_the_target_held) {
    std::vector<std::string> vector{"old", "older"};
    round_trip<TypeParam>(std::vector<std::string>{"new"}, vector);
    EXPECT_EQ(vector, std::vector<std::string>{"new"});

    std::map<int, int> map{{1, 1}, {9, 9}};
    round_trip<TypeParam>(std::map<int, int>{{2, 2}}, map);
    EXPECT_EQ(map, (std::map<int, int>{{2, 2}}));

    std::optional<int> optional{5};
    round_trip<TypeParam>(std::optional<int>{}, optional);
    EXPECT_FALSE(optional.has_value());
}

TYPED_TEST(std_containers_test, a_container_is_its_count_then_its_items) {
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

TYPED_TEST(std_containers_test, pointers_held_in_containers_keep_their_sharing) {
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

TYPED_TEST(std_containers_test, a_pointer_into_an_item_finds_the_loaded_item) {
    // Items are loaded where they stay, so the address the archive records is the final one.
    const auto check = [](auto items, auto pick) {
        using container = decltype(items);
        SCOPED_TRACE(typeid(container).name());
        element_and_pointer<container> original{std::move(items)};
        original.chosen = pick(original.items);
        element_and_pointer<container> loaded;
        round_trip<TypeParam>(original, loaded);
        EXPECT_EQ(loaded.items, original.items);
        EXPECT_EQ(loaded.chosen, pick(loaded.items));
    };
    const auto second = [](auto& items) { return &*std::next(items.begin()); };
    const auto value_of_2 = [](auto& items) { return &items.find(2)->second; };
    check(std::vector<node>{{1}, {2}, {3}}, second);
    // Larger than one load step: the vector moves while it grows, and its items with it.
    std::vector<node> many(40000);
    for (std::size_t i = 0; i < many.size(); ++i) many[i].value = static_cast<int>(i);
    check(many, [](auto& items) { return &items.front(); });
    check(std::list<node>{{1}, {2}, {3}}, second);
    check(std::deque<node>{{1}, {2}, {3}}, second);
    check(std::forward_list<node>{{1}, {2}, {3}}, second);
    check(std::array<node, 3>{node{1}, node{2}, node{3}}, second);
    check(std::map<int, node>{{1, {10}}, {2, {20}}}, value_of_2);
    check(std::multimap<int, node>{{2, {20}}, {1, {10}}}, value_of_2);
    check(std::unordered_map<int, node>{{1, {10}}, {2, {20}}, {3, {30}}}, value_of_2);
    check(std::optional<node>{node{4}}, [](auto& item) { return &*item; });
    check(std::variant<int, node>{node{5}}, [](auto& item) { return &std::get<node>(item); });
    check(std::pair<int, node>{1, {6}}, [](auto& item) { return &item.second; });
    check(std::tuple<int, node>{1, {7}}, [](auto& item) { return &std::get<1>(item); });
}

TYPED_TEST(std_containers_test, a_count_beyond_the_data_fails_without_allocating_it) {
    // The archive claims the largest count its format can hold and then ends after three items.
    const auto claim = forge({"count", "item", "item", "item"},
                             std::numeric_limits<unsigned long>::max(), 1, 2, 3);
    const auto check = [&](auto target) {
        SCOPED_TRACE(typeid(target).name());
        allocation_record::largest = 0;
        expect_damaged([&] { load_forged<TypeParam>(claim, target); });
        EXPECT_LE(allocation_record::largest, std::size_t{1} << 20);
    };
    check(recorded_vector<int>{});
    check(recorded_vector<double>{});
    check(recorded_vector<std::string>{});
    check(recorded_vector<node>{});
    check(std::vector<bool, recording_allocator<bool>>{});
    check(std::deque<int, recording_allocator<int>>{});
    check(std::list<int, recording_allocator<int>>{});
    check(std::forward_list<int, recording_allocator<int>>{});
    check(std::set<int, std::less<int>, recording_allocator<int>>{});
    check(std::map<int, int, std::less<int>, recording_allocator<std::pair<const int, int>>>{});
    check(std::unordered_set<int, std::hash<int>, std::equal_to<int>, recording_allocator<int>>{});
}

TYPED_TEST(std_containers_test, forged_indexes_marks_and_keys_are_rejected) {
    const auto expect_code = [](archive_exception::exception_code code, auto forgery, auto target) {
        SCOPED_TRACE(typeid(target).name());
        try {
            load_forged<TypeParam>(forgery, target);
            ADD_FAILURE() << "a forged archive loaded";
        } catch (const archive_exception& e) {
            EXPECT_EQ(e.code, code) << e.what();
        }
    };
    constexpr auto stream_error = archive_exception::stream_error;
    using variant = std::variant<int, std::string>;
    expect_code(stream_error, forge({"which", "value"}, 2u, 1), variant{});
    expect_code(stream_error, forge({"which", "value"}, ~0u, 1), variant{});
    expect_code(stream_error, forge({"initialized", "value"}, (unsigned char)2, 1),
                std::optional<int>{});
    expect_code(stream_error, forge({"count", "item"}, 1ul, (unsigned char)2), std::vector<bool>{});
    expect_code(stream_error, forge({"bits"}, std::string("0120")), std::bitset<4>{});
    expect_code(stream_error, forge({"bits"}, std::string("010")), std::bitset<4>{});
    expect_code(stream_error, forge({"count", "item", "item"}, 2ul, 7, 7), std::set<int>{});
    expect_code(stream_error, forge({"count", "item", "item"}, 2ul, 7, 7),
                std::unordered_set<int>{});
    expect_code(archive_exception::array_size_too_short,
                forge({"count", "item", "item", "item"}, 3ul, 1, 2, 3), std::array<int, 2>{});
}

TYPED_TEST(std_containers_test, a_variant_without_a_value_is_refused) {
    std::variant<int, throws_on_copy> variant;
    EXPECT_ANY_THROW(variant.template emplace<1>(throws_on_copy{}));
    ASSERT_TRUE(variant.valueless_by_exception());
    try {
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", variant); });
        ADD_FAILURE() << "a valueless variant was saved";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::other_exception) << e.what();
    }
}

}  // namespace
