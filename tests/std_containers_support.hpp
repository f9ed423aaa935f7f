// What the standard-container tests share: a tracked item class and the check that a pointer into
// an item finds the loaded item, and hand-made fields that are saved where a standard type is
// loaded, to write what a damaged or hostile archive would hold.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "archive_pairs.hpp"
#include "lumox/serialization/nvp.hpp"
#include "std_round_trip.hpp"

namespace lumox_test {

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

/// Saves `items` and, after it, a pointer to the item that `pick(items)` gives: the loaded pointer
/// must point at the loaded item. Items are loaded where they stay, so the address the archive
/// records is the final one.
template <class Pair, class Container, class Pick>
void expect_pointer_into_item(Container items, Pick pick) {
    SCOPED_TRACE(typeid(Container).name());
    element_and_pointer<Container> original{std::move(items)};
    original.chosen = pick(original.items);
    element_and_pointer<Container> loaded;
    round_trip<Pair>(original, loaded);
    EXPECT_EQ(loaded.items, original.items);
    EXPECT_EQ(loaded.chosen, pick(loaded.items));
}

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
        ((ar & lumox::serialization::make_nvp(names[Index], std::get<Index>(fields))), ...);
    }
};

template <class... Fields>
forged<Fields...> forge(std::array<const char*, sizeof...(Fields)> names, Fields... fields) {
    return {names, {fields...}};
}

/// `data` with the count `from`, which it holds once, claiming `to` instead: the count's bytes in
/// a binary archive (8 little-endian ones in the portable one), its digits in the others.
template <class Pair>
std::string with_count(std::string data, unsigned long from, unsigned long to) {
    const auto stored = [](unsigned long count) {
        if constexpr (std::is_same_v<Pair, binary_pair>) {
            return std::string(reinterpret_cast<const char*>(&count), sizeof count);
        } else if constexpr (std::is_same_v<Pair, portable_binary_pair>) {
            std::string bytes;
            for (unsigned long long rest = count; bytes.size() < 8; rest >>= 8)
                bytes += static_cast<char>(rest & 0xFF);
            return bytes;
        } else {
            return std::to_string(count);
        }
    };
    const std::string old_form = stored(from);
    const std::size_t at = data.find(old_form);
    if (at == std::string::npos || data.find(old_form, at + 1) != std::string::npos) {
        ADD_FAILURE() << "the count is not in the archive exactly once";
        return data;
    }
    return data.replace(at, old_form.size(), stored(to));
}

/// Loads as a `Target` the archive that holds `forgery`.
template <class Pair, class Target, class Forgery>
void load_forged(const Forgery& forgery, Target& target) {
    const std::string data =
        saved<Pair>([&](auto& oa) { oa << lumox::serialization::make_nvp("value", forgery); });
    load_from<Pair>(data, [&](auto& ia) { ia >> lumox::serialization::make_nvp("value", target); });
}

}  // namespace lumox_test
