// Where an archive stands in its stream, for the exceptions it throws. The primitive layer of a
// format knows its stream, so an archive whose primitives have `stream_position()` answers
// through them; any other archive cannot tell.
#pragma once

#include <optional>
#include <utility>

#include "lumox/archive/archive_exception.hpp"
#include "lumox/serialization/detail/is_detected.hpp"

namespace lumox {
namespace archive {
namespace detail {

template <class Archive>
using stream_position_t = decltype(std::declval<const Archive&>().stream_position());

/// The position of `ar` in its stream, or none for an archive that cannot tell.
template <class Archive>
std::optional<archive_position> stream_position_of(const Archive& ar) noexcept {
    if constexpr (serialization::detail::is_detected_v<stream_position_t, Archive>) {
        return ar.stream_position();
    } else {
        return std::nullopt;
    }
}

}  // namespace detail
}  // namespace archive
}  // namespace lumox
