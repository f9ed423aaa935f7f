// Contiguous elements: one raw block on archives whose primitive layer stores arrays of numbers
// as their bytes (it says so itself), element by element everywhere else.
#pragma once

#include <cstddef>
#include <type_traits>

#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {

namespace detail {

template <class Archive, class T, class = void>
struct stores_array_as_raw_bytes : std::false_type {};
template <class Archive, class T>
struct stores_array_as_raw_bytes<Archive, T,
                                 std::enable_if_t<Archive::template stores_array_as_raw_bytes<T>>>
    : std::true_type {};

}  // namespace detail

/// Whether `T` arrays go to `Archive` as one block of their bytes. A primitive layer opts in
/// with a public `template <class T> static constexpr bool stores_array_as_raw_bytes`, true for
/// the element types whose bytes in memory are exactly its stored form; the application layer
/// knows no format by name.
template <class Archive, class T>
inline constexpr bool saves_as_block_v = detail::stores_array_as_raw_bytes<Archive, T>::value;

/// Writes the `count` elements at `items`, each named "item".
template <class Archive, class T>
void save_array(Archive& ar, const T* items, std::size_t count) {
    if constexpr (saves_as_block_v<Archive, T>) {
        ar.save_binary(items, count * sizeof(T));
    } else {
        for (std::size_t i = 0; i != count; ++i) ar << make_nvp("item", items[i]);
    }
}

/// Reads `count` elements into the storage at `items`, which the caller has sized already.
template <class Archive, class T>
void load_array(Archive& ar, T* items, std::size_t count) {
    if constexpr (saves_as_block_v<Archive, T>) {
        ar.load_binary(items, count * sizeof(T));
    } else {
        for (std::size_t i = 0; i != count; ++i) ar >> make_nvp("item", items[i]);
    }
}

}  // namespace serialization
}  // namespace lumox
