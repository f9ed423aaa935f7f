// Serialization of `std::set` and `std::multiset`: the number of keys, then each key in order.
#pragma once

#include <set>

#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class Key, class Compare, class Allocator>
struct serializer<std::set<Key, Compare, Allocator>>
    : detail::associative_serializer<std::set<Key, Compare, Allocator>> {};

template <class Key, class Compare, class Allocator>
struct serializer<std::multiset<Key, Compare, Allocator>>
    : detail::associative_serializer<std::multiset<Key, Compare, Allocator>> {};

}  // namespace serialization
}  // namespace lumox
