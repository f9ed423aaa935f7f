// The element count of a collection, written before its elements. A count read from an archive
// is a claim, not a fact: loaders take storage for it only as far as the input backs it.
#pragma once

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
/// damaged archive may claim any number. `detail::load_in_backed_runs` sizes storage by it.
template <class Archive>
std::size_t load_collection_size(Archive& ar) {
    unsigned long stored = 0;
    ar >> make_nvp("count", stored);
    return stored;
}

}  // namespace serialization
}  // namespace lumox
