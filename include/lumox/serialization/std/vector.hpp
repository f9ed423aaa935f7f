// Serialization of `std::vector`: the number of items, then the items; binary archives write a
// vector of numbers as one block of bytes. `std::vector<bool>` stores each bit as a 0/1 mark.
#pragma once

#include <cstddef>
#include <vector>

#include "lumox/serialization/array.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/backed_runs.hpp"
#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/detail/flag.hpp"
#include "lumox/serialization/detail/moved_items.hpp"
#include "lumox/serialization/load_overwrites.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T, class Allocator>
struct serializer<std::vector<T, Allocator>> {
    template <class Archive>
    static void save(Archive& ar, const std::vector<T, Allocator>& vector, const unsigned int) {
        save_collection_size(ar, vector.size());
        save_array(ar, vector.data(), vector.size());
    }

    /// The storage is taken once, at its final size, when the input backs the count, so items
    /// that point at earlier items find them where they were loaded. Where the stream cannot
    /// tell, the vector grows by bounded runs as the items arrive; growing would then move items
    /// that loaded pointers refer to, and fails with `pointer_conflict` instead.
    ///
    /// Elements whose load writes all they hold (`load_overwrites`) are loaded over those the
    /// vector holds already, in place, so a reload keeps their storage and that of their own
    /// strings and vectors; the result is the same as into new elements. Any other element is
    /// made anew, so nothing of what the vector held survives in a member that a load skips.
    template <class Archive>
    static void load(Archive& ar, std::vector<T, Allocator>& vector, const unsigned int) {
        const std::size_t count = load_collection_size(ar);
        if constexpr (load_overwrites_v<T>) {
            if (vector.size() > count) vector.resize(count);
        } else {
            vector.clear();
        }
        detail::load_in_backed_runs<T>(ar, count, [&](std::size_t first, std::size_t run) {
            if (vector.size() < first + run) grow(ar, vector, first + run);
            load_array(ar, vector.data() + first, run);
        });
    }

private:
    // Items loaded before a run move with the storage when it grows; the archive must find
    // them there. A pointer already loaded cannot follow them, so no item it refers to may move.
    template <class Archive>
    static void grow(Archive& ar, std::vector<T, Allocator>& vector, std::size_t size) {
        const T* const before = vector.data();
        const std::size_t loaded = vector.size();
        if (size > vector.capacity()) {
            detail::refuse_moving_referenced(
                ar, before, loaded,
                "a pointer already refers to an item of this vector, which cannot move as the "
                "vector grows: load the vector before the pointers to its items");
        }
        vector.resize(size);
        detail::note_moved_items(ar, before, loaded, vector.data());
    }
};

/// A vector's load leaves it as a new vector would be, whatever its elements are.
template <class T, class Allocator>
struct load_overwrites<std::vector<T, Allocator>> : std::true_type {};

template <class Allocator>
struct serializer<std::vector<bool, Allocator>> {
    template <class Archive>
    static void save(Archive& ar, const std::vector<bool, Allocator>& bits, const unsigned int) {
        save_collection_size(ar, bits.size());
        for (const bool bit : bits) detail::save_flag(ar, "item", bit);
    }

    template <class Archive>
    static void load(Archive& ar, std::vector<bool, Allocator>& bits, const unsigned int) {
        const std::size_t count = load_collection_size(ar);
        bits.clear();
        detail::load_each_item<bool>(ar, count,
                                     [&] { bits.push_back(detail::load_flag(ar, "item")); });
    }
};

}  // namespace serialization
}  // namespace lumox
