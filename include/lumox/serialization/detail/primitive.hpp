// Which values the archive formats write and read themselves: numbers, characters, strings and
// the engine's identifiers. Everything else is a class instance, a pointer, or a wrapper.
#pragma once

#include <string>
#include <type_traits>

#include "lumox/archive/basic_archive.hpp"

namespace lumox {
namespace archive {
namespace detail {

template <class T>
inline constexpr bool is_primitive_v =
    std::is_arithmetic_v<T> || is_identifier_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::wstring>;

}  // namespace detail
}  // namespace archive
}  // namespace lumox
