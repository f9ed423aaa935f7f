// The values that a smart pointer may own although they are no class with a serialization of
// their own: numbers, enumerations, and the strings that every format writes itself.
#pragma once

#include <type_traits>

#include "lumox/serialization/detail/primitive.hpp"

namespace lumox {
namespace archive {
namespace detail {

/// Whether an object of `T` reached through a pointer is stored as its one member "value".
template <class T>
inline constexpr bool is_value_object_v = is_primitive_v<T> || std::is_enum_v<T>;

}  // namespace detail
}  // namespace archive
}  // namespace lumox
