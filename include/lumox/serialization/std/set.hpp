// Serialization of `std::set` and `std::multiset`: the number of keys, then each key in order.
#pragma once

#include <set>

#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/detail/collection.hpp"

namespace lumox {
namespace serialization {

template <class Key, class Compare, class Allocator>
struct serializer<std::set<Key, Compare, Allocator>>
    : std_detail::associative_serializer<std::set<Key, Compare, Allocator>> {};

template <class Key, class Compare, class Allocator>
struct serializer<std::multiset<Key, Compare, Allocator>>
    : std_detail::associative_serializer<std::multiset<Key, Compare, Allocator>> {};

}  // namespace serialization
}  // namespace lumox
