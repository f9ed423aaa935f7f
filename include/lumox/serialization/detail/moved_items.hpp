// Loaded items that a container moves to new storage: the archive must find tracked items where
// they went, and refuses the move when a pointer loaded already refers to one of them.
#pragma once

#include <cstddef>
#include <type_traits>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/archive/detail/throw_archive_error.hpp"

namespace lumox {
namespace serialization {
namespace detail {

/// Throws `pointer_conflict`, with `note` saying what to do, when a pointer loaded from `ar`
/// refers to one of the `count` items at `items`: that pointer cannot follow them when they
/// move. Only class items are tracked.
template <class Archive, class T>
void refuse_moving_referenced(Archive& ar, const T* items, std::size_t count, const char* note) {
    if constexpr (std::is_class_v<T>) {
        if (count > 0 && ar.is_referenced_within(items, count * sizeof(T))) {
            archive::detail::throw_archive_error(ar, archive::archive_exception::pointer_conflict,
                                                 archive::archive_error_context().with_note(note));
        }
    }
}

/// Tells `ar` that the `count` loaded items at `from` now live at `to`.
template <class Archive, class T>
void note_moved_items(Archive& ar, const T* from, std::size_t count, const T* to) {
    if constexpr (std::is_class_v<T>) {
        if (count > 0 && from != to) ar.relocate_objects(from, count * sizeof(T), to);
    }
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
