// The map workloads: integer keys with floating values in a sorted and in a hashed map, the
// two shapes of associative container that programs keep their indexes in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "random_values.hpp"

namespace lumox_bench {

/// A map of type `Map` with `count` random 64-bit keys (the same on every run), each mapped to
/// a double with all its digits.
template <class Map>
Map make_map(std::size_t count) {
    random_values random(0x5eed'0005);
    Map map;
    while (map.size() < count) {
        const auto key = static_cast<std::int64_t>(random.next());
        map.emplace(key, random.between(-1e6, 1e6));
    }
    return map;
}

}  // namespace lumox_bench
