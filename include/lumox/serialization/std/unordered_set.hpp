// Serialization of `std::unordered_set` and `std::unordered_multiset`: the number of keys, then
// each key in the container's iteration order.
#pragma once

#include <unordered_set>

#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class Key, class Hash, class KeyEqual, class Allocator>
struct serializer<std::unordered_set<Key, Hash, KeyEqual, Allocator>>
    : detail::associative_serializer<std::unordered_set<Key, Hash, KeyEqual, Allocator>> {};

template <class Key, class Hash, class KeyEqual, class Allocator>
struct serializer<std::unordered_multiset<Key, Hash, KeyEqual, Allocator>>
    : detail::associative_serializer<std::unordered_multiset<Key, Hash, KeyEqual, Allocator>> {};

}  // namespace serialization
}  // namespace lumox
