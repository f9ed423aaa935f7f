// Serialization of `std::deque`: the number of items, then each item.
#pragma once

#include <deque>

#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T, class Allocator>
struct serializer<std::deque<T, Allocator>> {
    template <class Archive>
    static void save(Archive& ar, const std::deque<T, Allocator>& deque, const unsigned int) {
        detail::save_items(ar, deque);
    }

    template <class Archive>
    static void load(Archive& ar, std::deque<T, Allocator>& deque, const unsigned int) {
        detail::load_at_back(ar, deque);
    }
};

}  // namespace serialization
}  // namespace lumox
