// Damaged standard-library values through every archive format: counts beyond the data, and counts
// of items that read nothing, refused cleanly with bounded memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <valarray>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/json_archive_exception.hpp"
#include "lumox/archive/xml_archive_exception.hpp"
#include "std_containers_support.hpp"
#include "std_round_trip.hpp"

namespace lumox_test::std_refusals {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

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

/// A damaged archive fails with `stream_error`; the XML and JSON readers may instead find the
/// markup broken first, which they report as an `xml_archive_exception` or a
/// `json_archive_exception`.
template <class Load>
void expect_damaged(Load load) {
    try {
        load();
        ADD_FAILURE() << "a damaged archive loaded";
    } catch (const lumox::archive::xml_archive_exception&) {
    } catch (const lumox::archive::json_archive_exception&) {
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::stream_error) << e.what();
    }
}

/// Stores nothing at all, so that only a count backs a container of them.
struct stores_nothing {
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
    friend bool operator<(stores_nothing, stores_nothing) { return false; }
    friend bool operator==(stores_nothing, stores_nothing) { return true; }
};

template <class Pair>
class std_refusals_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_refusals_test);

TYPED_TEST_P(std_refusals_test, a_count_beyond_the_data_fails_without_allocating_it) {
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
    check(std::basic_string<char16_t, std::char_traits<char16_t>, recording_allocator<char16_t>>{});
    check(std::basic_string<char32_t, std::char_traits<char32_t>, recording_allocator<char32_t>>{});
    // A valarray loads its items into a vector of its own, so only the refusal shows.
    std::valarray<int> values;
    expect_damaged([&] { load_forged<TypeParam>(claim, values); });
}

// Items that read nothing cost no input, so a loop over a claimed count of them would run and
// allocate without end: the count must be backed by the input all the same. Each archive is a
// valid one whose count then claims the most its format can hold.
TYPED_TEST_P(std_refusals_test, a_count_of_items_that_read_nothing_must_be_backed_too) {
    constexpr unsigned long saved_count = 2571;
    const auto check = [&](const auto& sample) {
        SCOPED_TRACE(typeid(sample).name());
        const std::string data = with_count<TypeParam>(
            saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", sample); }), saved_count,
            std::numeric_limits<unsigned long>::max());
        std::decay_t<decltype(sample)> target;
        expect_damaged([&] {
            load_from<TypeParam>(data, [&](auto& ia) { ia >> make_nvp("value", target); });
        });
    };
    check(std::vector<stores_nothing>(saved_count));
    check(std::vector<std::monostate>(saved_count));
    check(std::list<stores_nothing>(saved_count));
    check(std::deque<stores_nothing>(saved_count));
    check(std::forward_list<stores_nothing>(saved_count));
    std::multiset<stores_nothing> equal_keys;
    while (equal_keys.size() < saved_count) equal_keys.insert(stores_nothing{});
    check(equal_keys);
    // A short run of them needs no backing: its storage is small whatever it claims.
    expect_round_trip<TypeParam>(std::vector<stores_nothing>(saved_count));
    expect_round_trip<TypeParam>(std::list<stores_nothing>(saved_count));
}

REGISTER_TYPED_TEST_SUITE_P(std_refusals_test, a_count_beyond_the_data_fails_without_allocating_it,
                            a_count_of_items_that_read_nothing_must_be_backed_too);

}  // namespace lumox_test::std_refusals
