// One way to ask at compile time whether an expression is valid for some types: every detection
// trait of the library names its expression once, as an alias template, and asks this.
#pragma once

#include <type_traits>

namespace lumox {
namespace serialization {
namespace detail {

template <class Always, template <class...> class Expression, class... Args>
struct detector : std::false_type {};

template <template <class...> class Expression, class... Args>
struct detector<std::void_t<Expression<Args...>>, Expression, Args...> : std::true_type {};

/// Whether `Expression<Args...>` names a type, that is, whether the expression it stands for is
/// valid: `is_detected_v<member_serialize_t, Archive, T>`.
template <template <class...> class Expression, class... Args>
inline constexpr bool is_detected_v = detector<void, Expression, Args...>::value;

}  // namespace detail
}  // namespace serialization
}  // namespace lumox
