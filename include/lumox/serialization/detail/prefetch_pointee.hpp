// Saving a run of pointers: while one item is saved, the object that the next item points at is
// asked into the caches, so that reading its run-time class and finding it in the archive's
// object table do not each wait on memory when its turn comes.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "lumox/archive/detail/prefetch.hpp"
#include "lumox/serialization/detail/is_detected.hpp"
#include "lumox/serialization/nvp.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// The address of the object that a raw or smart pointer item points at; other items have none.
template <class T, std::enable_if_t<std::is_object_v<T>, int> = 0>
const void* pointee_address(T* const& pointer) noexcept {
    return pointer;
}
template <class T>
const void* pointee_address(const std::shared_ptr<T>& pointer) noexcept {
    return pointer.get();
}
template <class T>
const void* pointee_address(const std::unique_ptr<T>& pointer) noexcept {
    return pointer.get();
}

template <class Item>
using pointee_address_t = decltype(pointee_address(std::declval<const Item&>()));

/// Starts bringing into the caches what saving `item` reads first when it points at an object:
/// the object's first bytes, which hold the class of a polymorphic object, and the object's entry
/// in `ar`'s table of saved objects. Changes nothing; for an item of any other type, does nothing.
template <class Archive, class Item>
void prefetch_pointee(const Archive& ar, const Item& item) noexcept {
    if constexpr (is_detected_v<pointee_address_t, Item>) {
        const void* const object = pointee_address(item);
        if (object == nullptr) return;
        archive::detail::prefetch_line(object);
        ar.prefetch_object(object);
    }
}

/// Saves each item of [first, last), named "item", with the object that the next item points at
/// on its way while the current one is saved. One item ahead is far enough: saving an object
/// takes longer than a cache miss.
template <class Archive, class Iterator>
void save_each_item(Archive& ar, Iterator first, Iterator last) {
    while (first != last) {
        const auto& item = *first;
        if (++first != last) prefetch_pointee(ar, *first);
        ar << make_nvp("item", item);
    }
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
