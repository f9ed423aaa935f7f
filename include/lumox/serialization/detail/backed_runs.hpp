// Storage for a claimed number of elements, taken only as far as the archive's input backs the
// claim: the containers' side of `input_extent`, with the fewest bytes an element takes.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "lumox/archive/detail/io/input_extent.hpp"
#include "lumox/serialization/array.hpp"
#include "lumox/serialization/detail/is_detected.hpp"

namespace lumox {
namespace serialization {

/// The fewest bytes of input that one element of `T` takes in `Archive`: its size where arrays
/// of `T` are one block of bytes, otherwise one (an element that may read nothing at all, such
/// as an empty class, is still counted as one byte, so that a count of them must be backed by
/// the input as well). A format may specialize it where it knows more; it must never exceed
/// what a valid archive can hold, or valid archives would be refused.
template <class Archive, class T>
struct least_stored_bytes
    : std::integral_constant<std::size_t, saves_as_block_v<Archive, T> ? sizeof(T) : 1> {};

namespace detail {

template <class Archive>
using remaining_input_t = decltype(std::declval<Archive&>().remaining_input());

/// What the input of `ar` can still deliver: input archives say it with `remaining_input()`;
/// an archive that does not tells nothing, and loaders then take bounded steps.
template <class Archive>
archive::detail::input_extent remaining_input_of(Archive& ar) {
    if constexpr (is_detected_v<remaining_input_t, Archive>) {
        return ar.remaining_input();
    } else {
        return archive::detail::input_extent::unknown();
    }
}

/// How many of `count` claimed elements of `T` a loader reading `ar` may take storage for now
/// (see `input_extent::backed_elements`): all of them, at once, when the input backs them.
/// Throws `stream_error` when the input certainly cannot hold them.
template <class T, class Archive>
std::size_t backed_elements(Archive& ar, std::size_t count) {
    return remaining_input_of(ar).backed_elements(count, sizeof(T),
                                                  least_stored_bytes<Archive, T>::value);
}

/// Loads `count` claimed elements of `T` from `ar` in runs that the input backs, calling
/// `take(first, size)` for each: one run when the input backs the count, so a loader that makes
/// room for each run allocates once; bounded runs where the input cannot tell.
template <class T, class Archive, class Take>
void load_in_backed_runs(Archive& ar, std::size_t count, Take&& take) {
    archive::detail::take_in_backed_runs(remaining_input_of(ar), count, sizeof(T),
                                         least_stored_bytes<Archive, T>::value,
                                         std::forward<Take>(take));
}

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
