// Serialization of `std::map` and `std::multimap`: the number of items, then each key/value pair
// in key order.
#pragma once

#include <map>

#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class Key, class T, class Compare, class Allocator>
struct serializer<std::map<Key, T, Compare, Allocator>>
    : detail::associative_serializer<std::map<Key, T, Compare, Allocator>> {};

template <class Key, class T, class Compare, class Allocator>
struct serializer<std::multimap<Key, T, Compare, Allocator>>
    : detail::associative_serializer<std::multimap<Key, T, Compare, Allocator>> {};

}  // namespace serialization
}  // namespace lumox
