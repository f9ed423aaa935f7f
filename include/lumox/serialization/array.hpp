// Contiguous elements: one raw block on archives whose primitive layer stores arrays of numbers
// as their bytes (it says so itself), element by element everywhere else.
#pragma once

#include <cstddef>
#include <type_traits>

#include "lumox/serialization/detail/is_detected.hpp"
#include "lumox/serialization/detail/prefetch_pointee.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {

namespace detail {

/// Names a type only when `Archive` declares that it stores `T` arrays as raw bytes.
template <class Archive, class T>
using raw_bytes_opt_in_t = std::enable_if_t<Archive::template stores_array_as_raw_bytes<T>>;

}  // namespace detail

/// Whether `T` arrays go to `Archive` as one block of their bytes. A primitive layer opts in
/// with a public `template <class T> static constexpr bool stores_array_as_raw_bytes`, true for
/// the element types whose bytes in memory are exactly its stored form; the application layer
/// knows no format by name.
template <class Archive, class T>
inline constexpr bool saves_as_block_v =
    detail::is_detected_v<detail::raw_bytes_opt_in_t, Archive, T>;

/// Writes the `count` elements at `items`, each named "item".
template <class Archive, class T>
void save_array(Archive& ar, const T* items, std::size_t count) {
    if constexpr (saves_as_block_v<Archive, T>) {
        ar.save_binary(items, count * sizeof(T));
    } else {
        detail::save_each_item(ar, items, items + count);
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
