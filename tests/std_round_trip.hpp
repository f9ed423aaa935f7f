// Round trips of standard-library values through one archive format: each value on its own, and
// a whole tuple of them in one archive, compared with what was saved.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <typeinfo>

#include "archive_pairs.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/std.hpp"

namespace lumox_test {

/// Saves `original` under the name "value" and loads it back into `loaded`.
template <class Pair, class T>
void round_trip(const T& original, T& loaded) {
    const std::string data =
        saved<Pair>([&](auto& oa) { oa << lumox::serialization::make_nvp("value", original); });
    load_from<Pair>(data, [&](auto& ia) { ia >> lumox::serialization::make_nvp("value", loaded); });
}

/// `original` loads back equal to itself.
template <class Pair, class T>
void expect_round_trip(const T& original) {
    SCOPED_TRACE(typeid(T).name());
    T loaded{};
    round_trip<Pair>(original, loaded);
    EXPECT_EQ(loaded, original);
}

/// Each of `samples` loads back equal to itself, and so does the whole tuple.
template <class Pair, class... T>
void expect_each_and_all_round_trip(const std::tuple<T...>& samples) {
    std::apply([](const auto&... sample) { (expect_round_trip<Pair>(sample), ...); }, samples);
    // All in one archive too, so that their class numbers and descriptions meet.
    expect_round_trip<Pair>(samples);
}

}  // namespace lumox_test
