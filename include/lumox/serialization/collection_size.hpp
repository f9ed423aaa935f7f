// The element count of a collection, written before its elements. A count read from an archive
// is a claim, not a fact: loaders grow their storage only as elements actually arrive.
#pragma once

#include <algorithm>
#include <cstddef>

#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {

/// Writes `count` under the name "count". It is stored as `unsigned long`, which has the width
/// of `std::size_t` on every supported host and whose width binary archives check.
template <class Archive>
void save_collection_size(Archive& ar, std::size_t count) {
    const unsigned long stored = count;
    ar << make_nvp("count", stored);
}

/// Reads a count written by `save_collection_size`. Never reserve or resize by it directly: a
/// damaged archive may claim any number.
template <class Archive>
std::size_t load_collection_size(Archive& ar) {
    unsigned long stored = 0;
    ar >> make_nvp("count", stored);
    return stored;
}

/// How many elements of `T` a loader may allocate ahead of the data: 64 KiB worth, at least
/// one. Resizing in such steps keeps memory proportional to the bytes actually read.
template <class T>
constexpr std::size_t load_chunk_elements() noexcept {
    return std::max<std::size_t>(1, (std::size_t{64} * 1024) / sizeof(T));
}

}  // namespace serialization
}  // namespace lumox
