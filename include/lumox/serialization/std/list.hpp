// Serialization of `std::list`: the number of items, then each item.
#pragma once

#include <list>

#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T, class Allocator>
struct serializer<std::list<T, Allocator>> {
    template <class Archive>
    static void save(Archive& ar, const std::list<T, Allocator>& list, const unsigned int) {
        detail::save_items(ar, list);
    }

    template <class Archive>
    static void load(Archive& ar, std::list<T, Allocator>& list, const unsigned int) {
        detail::load_at_back(ar, list);
    }
};

}  // namespace serialization
}  // namespace lumox
