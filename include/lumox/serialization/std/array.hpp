// Serialization of `std::array`: the number of items, then the items, like a C array; binary
// archives write an array of numbers as one block of bytes.
#pragma once

#include <array>
#include <cstddef>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"
#include "lumox/serialization/array.hpp"
#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T, std::size_t N>
struct serializer<std::array<T, N>> {
    template <class Archive>
    static void save(Archive& ar, const std::array<T, N>& array, const unsigned int) {
        save_collection_size(ar, N);
        save_array(ar, array.data(), N);
    }

    /// A stored count above `N` throws `array_size_too_short` before any item is read.
    template <class Archive>
    static void load(Archive& ar, std::array<T, N>& array, const unsigned int) {
        const std::size_t count = load_collection_size(ar);
        if (count > N) {
            archive::detail::throw_archive_error(
                ar, archive::archive_exception::array_size_too_short,
                archive::archive_error_context().with_counts(count, N));
        }
        load_array(ar, array.data(), count);
    }
};

}  // namespace serialization
}  // namespace lumox
