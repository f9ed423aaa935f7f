// Serialization of `std::vector`: the number of items, then the items; binary archives write a
// vector of numbers as one block of bytes. `std::vector<bool>` stores each bit as a 0/1 mark.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "lumox/serialization/array.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/flag.hpp"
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

    /// The vector grows one bounded step at a time, each step loaded before the next is
    /// allocated, so a damaged count runs out of stream long before it runs out of memory.
    template <class Archive>
    static void load(Archive& ar, std::vector<T, Allocator>& vector, const unsigned int) {
        const std::size_t count = load_collection_size(ar);
        const std::size_t step = load_chunk_elements<T>();
        vector.clear();
        vector.reserve(std::min(count, step));
        while (vector.size() < count) {
            const std::size_t loaded = vector.size();
            const std::size_t batch = std::min(count - loaded, step);
            const T* const before = vector.data();
            vector.resize(loaded + batch);
            // Items loaded so far moved with the storage; the archive must find them there.
            if constexpr (std::is_class_v<T>) {
                if (loaded > 0 && vector.data() != before) {
                    ar.relocate_objects(before, loaded * sizeof(T), vector.data());
                }
            }
            load_array(ar, vector.data() + loaded, batch);
        }
    }
};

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
        for (std::size_t i = 0; i < count; ++i) bits.push_back(detail::load_flag(ar, "item"));
    }
};

}  // namespace serialization
}  // namespace lumox
