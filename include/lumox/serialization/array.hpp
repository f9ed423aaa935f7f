// Contiguous elements: one raw block on archives that store values as their bytes (binary),
// element by element everywhere else.
#pragma once

#include <cstddef>
#include <type_traits>

#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace archive {
template <class Archive, class OStream>
class basic_binary_oprimitive;
template <class Archive, class IStream>
class basic_binary_iprimitive;
}  // namespace archive

namespace serialization {

namespace detail {

template <class Archive, class Stream>
std::true_type stores_raw_bytes(const archive::basic_binary_oprimitive<Archive, Stream>*);
template <class Archive, class Stream>
std::true_type stores_raw_bytes(const archive::basic_binary_iprimitive<Archive, Stream>*);
std::false_type stores_raw_bytes(const void*);

}  // namespace detail

/// True for archives whose values are their raw bytes, so an array of numbers can be one block:
/// the archives built on the binary primitive layers. Specialize it for other such archives.
template <class Archive>
struct use_array_optimization
    : decltype(detail::stores_raw_bytes(static_cast<const Archive*>(nullptr))){};

/// Whether `T` arrays go to `Archive` as one block. `bool` is excluded: a damaged byte would
/// load as a value a `bool` cannot hold.
template <class Archive, class T>
inline constexpr bool saves_as_block_v =
    use_array_optimization<Archive>::value && std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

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
