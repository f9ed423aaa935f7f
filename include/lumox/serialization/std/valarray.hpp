// Serialization of `std::valarray`: the number of items, then the items, as a `std::vector`
// stores them; binary archives write a valarray of numbers as one block of bytes.
#pragma once

#include <cstddef>
#include <utility>
#include <valarray>
#include <vector>

#include "lumox/serialization/array.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/moved_items.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox {
namespace serialization {

template <class T>
struct serializer<std::valarray<T>> {
    template <class Archive>
    static void save(Archive& ar, const std::valarray<T>& values, const unsigned int) {
        save_collection_size(ar, values.size());
        if (values.size() > 0) save_array(ar, &values[0], values.size());
    }

    /// A valarray cannot grow without losing its items, so they load into a vector first, which
    /// takes storage only as far as the input backs the count, and then move into the valarray.
    template <class Archive>
    static void load(Archive& ar, std::valarray<T>& values, const unsigned int version) {
        std::vector<T> loaded;
        serializer<std::vector<T>>::load(ar, loaded, version);
        detail::refuse_moving_referenced(
            ar, loaded.data(), loaded.size(),
            "a pointer already refers to an item of this valarray, which cannot move from where "
            "it loaded into the valarray: load the valarray before the pointers to its items");
        values.resize(loaded.size());
        for (std::size_t i = 0; i != loaded.size(); ++i) values[i] = std::move(loaded[i]);
        if (!loaded.empty()) detail::note_moved_items(ar, loaded.data(), loaded.size(), &values[0]);
    }
};

}  // namespace serialization
}  // namespace lumox
