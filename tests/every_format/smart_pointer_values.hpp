// Smart pointers to numbers, enumerations, strings and containers through every archive format:
// each loads an owned value of its own, and owners of one value load as owners of one value.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_pairs.hpp"
#include "lumox/serialization/std/memory.hpp"
#include "lumox/serialization/std/vector.hpp"
#include "smart_pointer_classes.hpp"

namespace lumox_test::smart_pointer_values {

using lumox::serialization::make_nvp;
using lumox_test::smart_pointers::share_ownership;

// Sends pointers to plain values through an archive and back, using `saved` to fill a string and
// `load_from` to read it into separately declared pointers under the same names and in the same
// order. One test gives each value a single owner, while the other mixes shared, const and weak
// pointers to check which of them meet again at one address. This enumeration, with a negative
// value and a `short` as its underlying type, serves as the sample for enumerations.
enum class shade : short { dark = -3, light = 7 };

template <class Pair>
class smart_pointer_values_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(smart_pointer_values_test);

// Each pointee is of a different kind, so each takes its own path through the archive, and the
// last pointer is null.
TYPED_TEST_P(smart_pointer_values_test, unique_pointers_to_values_own_what_they_load) {
    auto number = std::make_unique<int>(-17);
    // The angle brackets are markup characters in XML, so the text returns intact there only if it
    // is escaped on saving and restored on loading.
    auto text = std::make_unique<std::string>("owned <text>");
    auto wide = std::make_unique<std::wstring>(L"wide");
    // The pointee is const, so loading cannot assign through the finished pointer and has to
    // produce the value before the pointer exposes it as const.
    auto tone = std::make_unique<const shade>(shade::dark);
    auto items = std::make_unique<std::vector<double>>(std::vector<double>{0.5, 2.0});
    std::unique_ptr<long> none;
    const std::string data = saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("number", number) << make_nvp("text", text) << make_nvp("wide", wide)
           << make_nvp("tone", tone) << make_nvp("items", items) << make_nvp("none", none);
    });
    std::unique_ptr<int> loaded_number;
    std::unique_ptr<std::string> loaded_text;
    std::unique_ptr<std::wstring> loaded_wide;
    std::unique_ptr<const shade> loaded_tone;
    std::unique_ptr<std::vector<double>> loaded_items;
    // Holds a value beforehand, so that the null check shows the load released it.
    auto loaded_none = std::make_unique<long>(1);
    load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("number", loaded_number) >> make_nvp("text", loaded_text) >>
            make_nvp("wide", loaded_wide) >> make_nvp("tone", loaded_tone) >>
            make_nvp("items", loaded_items) >> make_nvp("none", loaded_none);
    });
    // Stops the test before the lines below dereference a pointer that was not loaded.
    ASSERT_TRUE(loaded_number && loaded_text && loaded_wide && loaded_tone && loaded_items);
    EXPECT_EQ(*loaded_number, -17);
    EXPECT_EQ(*loaded_text, "owned <text>");
    EXPECT_EQ(*loaded_wide, L"wide");
    EXPECT_EQ(*loaded_tone, shade::dark);
    EXPECT_EQ(*loaded_items, (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(loaded_none, nullptr);
}

// Two strings with equal text stay two strings, and the owners of one string share it.
TYPED_TEST_P(smart_pointer_values_test, shared_owners_of_one_value_load_as_owners_of_one_value) {
    auto text = std::make_shared<std::string>("shared");
    auto twin = std::make_shared<std::string>("shared");
    auto number = std::make_shared<int>(5);
    // The first and last elements own one string, and the middle one owns an equal string at
    // another address. They are pointers to const, while `text` is saved later as a pointer to
    // non-const, so the match must hold across that difference.
    const std::vector<std::shared_ptr<const std::string>> texts{text, twin, text};
    std::shared_ptr<const int> as_const = number;
    std::weak_ptr<int> watcher = number;
    std::weak_ptr<int> expired = std::make_shared<int>(1);
    const std::string data = saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("texts", texts) << make_nvp("text", text) << make_nvp("number", number)
           << make_nvp("const", as_const) << make_nvp("watcher", watcher)
           << make_nvp("expired", expired);
    });
    std::vector<std::shared_ptr<const std::string>> loaded_texts;
    std::shared_ptr<std::string> loaded_text;
    std::shared_ptr<int> loaded_number;
    std::shared_ptr<const int> loaded_const;
    std::weak_ptr<int> loaded_watcher;
    // Watches the live `number` before the load, so it ends up expired only if loading the expired
    // entry resets it.
    std::weak_ptr<int> loaded_expired = number;
    load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("texts", loaded_texts) >> make_nvp("text", loaded_text) >>
            make_nvp("number", loaded_number) >> make_nvp("const", loaded_const) >>
            make_nvp("watcher", loaded_watcher) >> make_nvp("expired", loaded_expired);
    });
    ASSERT_EQ(loaded_texts.size(), 3u);
    ASSERT_NE(loaded_text, nullptr);
    EXPECT_EQ(*loaded_text, "shared");
    EXPECT_EQ(loaded_texts[0], loaded_text);
    EXPECT_EQ(loaded_texts[2], loaded_text);
    EXPECT_TRUE(share_ownership(loaded_texts[0], loaded_text));
    // Compares addresses, not text: the twin must be a second object although both strings read
    // "shared". Merging equal values would fail here.
    EXPECT_NE(loaded_texts[1], loaded_text);
    EXPECT_EQ(*loaded_texts[1], "shared");
    ASSERT_NE(loaded_number, nullptr);
    EXPECT_EQ(*loaded_number, 5);
    EXPECT_EQ(loaded_const, loaded_number);
    EXPECT_TRUE(share_ownership(loaded_const, loaded_number));
    // `lock` yields an owner only while the number is alive, so this shows that the watcher is
    // attached to the loaded number.
    EXPECT_EQ(loaded_watcher.lock(), loaded_number);
    EXPECT_TRUE(loaded_expired.expired());
    // The owners loaded here, and none kept by anything else once the archive is gone.
    EXPECT_EQ(loaded_number.use_count(), 2);
    // The three owners are `loaded_text` and elements 0 and 2 of `loaded_texts`; the twin has a
    // count of its own. For the number, the two are `loaded_number` and `loaded_const`, as a weak
    // pointer is not counted.
    EXPECT_EQ(loaded_text.use_count(), 3);
}

// A test added to this suite must also be listed here, or googletest rejects the suite.
REGISTER_TYPED_TEST_SUITE_P(smart_pointer_values_test, unique_pointers_to_values_own_what_they_load,
                            shared_owners_of_one_value_load_as_owners_of_one_value);

}  // namespace lumox_test::smart_pointer_values
