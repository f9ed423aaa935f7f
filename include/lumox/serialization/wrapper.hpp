// The trait that marks wrapper temporaries: small objects that hold a reference to the real
// target, so an input archive may load through a constant wrapper.
#pragma once

#include <type_traits>

namespace lumox {
namespace serialization {

/// True for wrapper types (a named value, a base part, a block of bytes); false by default.
/// Input archives accept constant wrappers, since what they change is the referenced target.
template <class T>
struct is_wrapper : std::false_type {};

template <class T>
inline constexpr bool is_wrapper_v = is_wrapper<std::remove_cv_t<T>>::value;

}  // namespace serialization
}  // namespace lumox
