// Serialization of `std::unordered_map` and `std::unordered_multimap`: the number of items, then
// each key/value pair in the container's iteration order.
#pragma once

#include <unordered_map>

#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class Key, class T, class Hash, class KeyEqual, class Allocator>
struct serializer<std::unordered_map<Key, T, Hash, KeyEqual, Allocator>>
    : detail::associative_serializer<std::unordered_map<Key, T, Hash, KeyEqual, Allocator>> {};

template <class Key, class T, class Hash, class KeyEqual, class Allocator>
struct serializer<std::unordered_multimap<Key, T, Hash, KeyEqual, Allocator>>
    : detail::associative_serializer<std::unordered_multimap<Key, T, Hash, KeyEqual, Allocator>> {};

}  // namespace serialization
}  // namespace lumox
