// Serialization of `std::forward_list`: the number of items, then each item, front first.
#pragma once

#include <cstddef>
#include <forward_list>

#include "lumox/serialization/collection_size.hpp"
#include "lumox/serialization/detail/collection.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"

namespace lumox {
namespace serialization {

template <class T, class Allocator>
struct serializer<std::forward_list<T, Allocator>> {
    template <class Archive>
    static void save(Archive& ar, const std::forward_list<T, Allocator>& list, const unsigned int) {
        detail::save_items(ar, list);
    }

    /// Each item is constructed after the last one and loaded where it stays.
    template <class Archive>
    static void load(Archive& ar, std::forward_list<T, Allocator>& list, const unsigned int) {
        list.clear();
        const std::size_t count = load_collection_size(ar);
        auto last = list.before_begin();
        detail::load_each_item<T>(ar, count, [&] {
            last = list.emplace_after(last);
            ar >> make_nvp("item", *last);
        });
    }
};

}  // namespace serialization
}  // namespace lumox
