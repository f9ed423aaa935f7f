// Forged standard-library values through every archive format: indexes, marks and keys that no
// save writes, and values that cannot be saved, all refused cleanly.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <typeinfo>

#include "lumox/archive/archive_exception.hpp"
#include "std_containers_support.hpp"
#include "std_round_trip.hpp"

namespace lumox_test::std_forgeries {

using lumox::archive::archive_exception;
using lumox::serialization::make_nvp;

/// Its copy throws, which leaves a variant that was copying it without a value.
struct throws_on_copy {
    throws_on_copy() = default;
    // Declaring this copy constructor suppresses the implicit move constructor, so building one
    // from a temporary comes here and throws too. What it throws is a plain int, not a
    // std::exception.
    throws_on_copy(const throws_on_copy&) { throw 1; }

    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
};

template <class Pair>
class std_forgeries_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_forgeries_test);

TYPED_TEST_P(std_forgeries_test, forged_indexes_marks_and_keys_are_rejected) {
    // Takes the target by value, so each case loads into an object of its own. A case passes only
    // if the load throws an archive_exception with the given code; an exception of another type is
    // not caught here and fails the test.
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
    // The variant has two alternatives, so 2 is the first index out of range; ~0u in the next case
    // is the largest, and would turn into -1 as a signed int.
    expect_code(stream_error, forge({"which", "value"}, 2u, 1), variant{});
    expect_code(stream_error, forge({"which", "value"}, ~0u, 1), variant{});
    expect_code(stream_error, forge({"initialized", "value"}, (unsigned char)2, 1),
                std::optional<int>{});
    expect_code(stream_error, forge({"count", "item"}, 1ul, (unsigned char)2), std::vector<bool>{});
    // Four characters match the size of the bitset, but 2 is not a bit; the next case has valid
    // digits, but three where four are needed.
    expect_code(stream_error, forge({"bits"}, std::string("0120")), std::bitset<4>{});
    expect_code(stream_error, forge({"bits"}, std::string("010")), std::bitset<4>{});
    // The count announces two items, but both are 7, which a set can hold only once.
    expect_code(stream_error, forge({"count", "item", "item"}, 2ul, 7, 7), std::set<int>{});
    expect_code(stream_error, forge({"count", "item", "item"}, 2ul, 7, 7),
                std::unordered_set<int>{});
    expect_code(archive_exception::array_size_too_short,
                forge({"count", "item", "item", "item"}, 3ul, 1, 2, 3), std::array<int, 2>{});
}

TYPED_TEST_P(std_forgeries_test, a_variant_without_a_value_is_refused) {
    std::variant<int, throws_on_copy> variant;
    // emplace destroys the held int before it constructs the new alternative, so the throwing copy
    // leaves the variant with neither.
    EXPECT_ANY_THROW(variant.template emplace<1>(throws_on_copy{}));
    ASSERT_TRUE(variant.valueless_by_exception());
    try {
        lumox_test::saved<TypeParam>([&](auto& oa) { oa << make_nvp("value", variant); });
        ADD_FAILURE() << "a valueless variant was saved";
    } catch (const archive_exception& e) {
        EXPECT_EQ(e.code, archive_exception::other_exception) << e.what();
    }
}

REGISTER_TYPED_TEST_SUITE_P(std_forgeries_test, forged_indexes_marks_and_keys_are_rejected,
                            a_variant_without_a_value_is_refused);

}  // namespace lumox_test::std_forgeries
