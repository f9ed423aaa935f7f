// Serialization of `std::queue` and `std::priority_queue`: the container each wraps, named
// "container", which holds the items in the order the adapter keeps them.
#pragma once

#include <algorithm>
#include <queue>

#include "lumox/serialization/detail/adapter.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/std/deque.hpp"
#include "lumox/serialization/std/vector.hpp"

namespace lumox {
namespace serialization {

template <class T, class Container>
struct serializer<std::queue<T, Container>> : detail::adapter_serializer<std::queue<T, Container>> {
};

/// The container is saved in heap order and loads back as it was saved. Loaded items that do
/// not form a heap under the queue's ordering (a damaged archive, or a program whose ordering
/// changed) are put in heap order, so that the queue's operations stay sound.
template <class T, class Container, class Compare>
struct serializer<std::priority_queue<T, Container, Compare>> {
    using adapter = std::priority_queue<T, Container, Compare>;
    using parts = detail::adapter_parts<adapter>;

    template <class Archive>
    static void save(Archive& ar, const adapter& queue, const unsigned int version) {
        detail::adapter_serializer<adapter>::save(ar, queue, version);
    }

    template <class Archive>
    static void load(Archive& ar, adapter& queue, const unsigned int version) {
        detail::adapter_serializer<adapter>::load(ar, queue, version);
        Container& items = parts::container(queue);
        const Compare& ordering = parts::ordering(queue);
        if (!std::is_heap(items.begin(), items.end(), ordering)) {
            std::make_heap(items.begin(), items.end(), ordering);
        }
    }
};

}  // namespace serialization
}  // namespace lumox
