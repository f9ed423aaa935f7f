// Standard value types through every archive format: time points, paths, atomics and the
// UTF-16 and UTF-32 strings, each on its own and all in one archive, with the values that a
// careless format would lose.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>

#include "std_round_trip.hpp"

namespace lumox_test::std_values {

using lumox::serialization::make_nvp;

inline auto comparable_samples() {
    using namespace std::chrono;
    const std::u16string unpaired{u'a', static_cast<char16_t>(0xD800), u'b'};
    const std::u32string beyond_unicode{U'\U0001F600', static_cast<char32_t>(0xFFFFFFFF), U'\0'};
    return std::make_tuple(
        system_clock::time_point{nanoseconds{1700000000123456789LL}},
        time_point<steady_clock, duration<double>>{duration<double>{-2.5}},
        time_point<system_clock, minutes>{minutes{std::numeric_limits<minutes::rep>::min()}},
        std::filesystem::path{"dir/sub dir/file.txt"}, std::filesystem::path{"/"},
        std::filesystem::path{}, std::filesystem::path{u8"caf\u00e9/\u65e5\u672c"},
        std::u16string{u"h\u00e9llo \U0001F600"}, unpaired, std::u16string{},
        std::u32string{U"\u00e9\U0010FFFF"}, beyond_unicode, std::u32string{});
}

template <class Pair>
class std_values_test : public ::testing::Test {};
TYPED_TEST_SUITE_P(std_values_test);

TYPED_TEST_P(std_values_test, every_value_type_round_trips) {
    expect_each_and_all_round_trip<TypeParam>(comparable_samples());
}

// An atomic cannot be copied or compared, so each is loaded into one of its own. Widths that
// every host handles without a lock keep the test free of the atomics library.
TYPED_TEST_P(std_values_test, atomics_load_back_the_value_they_held) {
    const std::atomic<int> number{-42};
    const std::atomic<bool> flag{true};
    const std::atomic<unsigned int> large{std::numeric_limits<unsigned int>::max()};
    std::atomic<int> loaded_number{0};
    std::atomic<bool> loaded_flag{false};
    std::atomic<unsigned int> loaded_large{0};
    const std::string data = saved<TypeParam>([&](auto& oa) {
        oa << make_nvp("number", number) << make_nvp("flag", flag) << make_nvp("large", large);
    });
    load_from<TypeParam>(data, [&](auto& ia) {
        ia >> make_nvp("number", loaded_number) >> make_nvp("flag", loaded_flag) >>
            make_nvp("large", loaded_large);
    });
    EXPECT_EQ(loaded_number.load(), number.load());
    EXPECT_EQ(loaded_flag.load(), flag.load());
    EXPECT_EQ(loaded_large.load(), large.load());
}

REGISTER_TYPED_TEST_SUITE_P(std_values_test, every_value_type_round_trips,
                            atomics_load_back_the_value_they_held);

}  // namespace lumox_test::std_values
