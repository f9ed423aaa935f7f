// The tracking trait of a class: whether its objects get numbers, so that an object reached
// twice is written once and restored once.
#pragma once

#include <type_traits>

namespace lumox {
namespace serialization {

/// When the objects of a class are tracked.
enum tracking_level_type {
    track_never = 0,        ///< never: every save writes the object in full
    track_selectively = 1,  ///< exactly when the program serializes the class through a pointer
    track_always = 2,       ///< always: an object saved twice is written once
};

/// The tracking level of `T`; `track_selectively` unless `LUMOX_CLASS_TRACKING` says otherwise.
template <class T>
struct tracking_level : std::integral_constant<tracking_level_type, track_selectively> {};

}  // namespace serialization
}  // namespace lumox

/// Sets the tracking level of class `T` to `L` (`track_never`, `track_selectively` or
/// `track_always`); used at global namespace scope.
#define LUMOX_CLASS_TRACKING(T, L)                                                \
    namespace lumox {                                                             \
    namespace serialization {                                                     \
    template <>                                                                   \
    struct tracking_level<T> : std::integral_constant<tracking_level_type, L> {}; \
    }                                                                             \
    }

namespace lumox {
namespace serialization {

/// Whether objects of a class at `level` are tracked, given whether the program serializes the
/// class through a pointer.
constexpr bool is_tracked(tracking_level_type level, bool serialized_as_pointer) noexcept {
    return level == track_always || (level == track_selectively && serialized_as_pointer);
}

}  // namespace serialization
}  // namespace lumox
