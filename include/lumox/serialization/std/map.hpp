// Serialization of `std::map` and `std::multimap`: the number of items, then each key/value pair
// in key order.
#pragma once

#include <map>

#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/detail/collection.hpp"

namespace lumox {
namespace serialization {

template <class Key, class T, class Compare, class Allocator>
struct serializer<std::map<Key, T, Compare, Allocator>>
    : std_detail::associative_serializer<std::map<Key, T, Compare, Allocator>> {};

template <class Key, class T, class Compare, class Allocator>
struct serializer<std::multimap<Key, T, Compare, Allocator>>
    : std_detail::associative_serializer<std::multimap<Key, T, Compare, Allocator>> {};

}  // namespace serialization
}  // namespace lumox
