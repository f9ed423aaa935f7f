// One key/value item of a map, as it goes to an archive: "first" then "second", with no class
// information and no tracking of its own, so the item costs nothing beyond its two parts.
#pragma once

#include "lumox/serialization/class_info.hpp"
#include "lumox/serialization/nvp.hpp"
#include "lumox/serialization/serialization.hpp"
#include "lumox/serialization/tracking.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// Refers to the key and the value of one map item. A load fills them in the node that then
/// joins the map, which is why the item is not a `std::pair` of the map's own.
template <class Key, class Mapped>
struct map_item {
    Key& key;
    Mapped& mapped;
};

}  // namespace detail

template <class Key, class Mapped>
struct serializer<detail::map_item<Key, Mapped>> {
    template <class Archive>
    static void serialize(Archive& ar, detail::map_item<Key, Mapped>& item, const unsigned int) {
        ar & make_nvp("first", item.key);
        ar & make_nvp("second", item.mapped);
    }
};

template <class Key, class Mapped>
struct class_info<detail::map_item<Key, Mapped>> : std::false_type {};

template <class Key, class Mapped>
struct tracking_level<detail::map_item<Key, Mapped>>
    : std::integral_constant<tracking_level_type, track_never> {};

}  // namespace serialization
}  // namespace lumox
